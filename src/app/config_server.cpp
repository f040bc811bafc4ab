// The local configuration server. See config_server.h.
#include "app/config_server.h"

#include <httplib.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <CLI/CLI.hpp>

namespace squad {
namespace {

bool SafeName(const std::string& s) {
    if (s.empty() || s == "." || s == "..") return false;
    for (char c : s) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
                  c == '-';
        if (!ok) return false;
    }
    return true;
}

// The comparison is case-sensitive, so icon.PNG goes out as text/plain, as does every extension
// not listed.
std::string ContentType(const std::filesystem::path& file) {
    auto ext = file.extension().string();
    if (ext == ".json") return "application/json";
    if (ext == ".png") return "image/png";
    if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
    return "text/plain";
}

// Read in binary so that images and line ends go out byte for byte. nullopt means the file could
// not be opened; an empty file gives an empty string.
std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// An atomic flag is all the signal handler touches; Run polls it and does the real stopping
// outside the handler.
std::atomic<bool> interrupted{false};
extern "C" void OnInterrupt(int) { interrupted = true; }

}  // namespace

struct ConfigServer::Impl {
    httplib::Server server;
    // Set in Start before the listening thread exists, so handlers read it without a lock.
    std::filesystem::path root;
};

ConfigServer::ConfigServer() : impl_(std::make_unique<Impl>()) {}
// The thread has to be joined before thread_ is destroyed: a std::thread destroyed while joinable
// terminates the program.
ConfigServer::~ConfigServer() { Stop(); }

std::string ConfigServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

void ConfigServer::SetFaults(const ConfigServerFaults& faults) {
    std::lock_guard lock(mutex_);
    faults_ = faults;
}

// Returns a copy, so one request works with one consistent set of faults even if SetFaults runs
// meanwhile.
ConfigServerFaults ConfigServer::faults() const {
    std::lock_guard lock(mutex_);
    return faults_;
}

std::optional<std::filesystem::path> ConfigServer::Resolve(const std::filesystem::path& root, const std::string& path,
                                                           const std::string& uniqueIdentifier) {
    if (path.empty() || path[0] != '/') return std::nullopt;
    std::vector<std::string> parts;
    std::size_t start = 1;
    // Splits at each slash. An empty part fails SafeName, so "/", "/a/" and "/a//b" are all
    // refused, and parts holds at least one name once the loop ends.
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!SafeName(part)) return std::nullopt;
        parts.push_back(part);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    std::filesystem::path rel;
    for (const auto& p : parts) rel /= p;
    // The two controllers answer from a text file per package.
    const std::string last = parts.back();
    // Cuts ".php" (4 characters) and uses the rest as a folder:
    // /CrossPromotion/GroupsController.php with the identifier com.a.b becomes
    // CrossPromotion/GroupsController/com.a.b.txt. The identifier becomes a file name, so it
    // passes the same check as a path part.
    if (last == "GroupsController.php" || last == "EnableController.php") {
        if (!SafeName(uniqueIdentifier)) return std::nullopt;
        rel = rel.parent_path() / last.substr(0, last.size() - 4) / (uniqueIdentifier + ".txt");
    }
    std::error_code ec;
    auto canonicalRoot = std::filesystem::weakly_canonical(root, ec);
    if (ec) return std::nullopt;
    // The weak form accepts a path whose end does not exist, so a missing file still resolves here
    // and gets its 404 later instead of a 403.
    auto target = std::filesystem::weakly_canonical(root / rel, ec);
    if (ec) return std::nullopt;
    // A link inside the root may still point out of it.
    auto [r, t] = std::mismatch(canonicalRoot.begin(), canonicalRoot.end(), target.begin(), target.end());
    // The paths are compared part by part, not as text, so /srv/root2 does not count as lying
    // under /srv/root.
    if (r != canonicalRoot.end()) return std::nullopt;
    return target;
}

bool ConfigServer::Start(const std::filesystem::path& root, int port, std::string* error) {
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) {
        if (error) *error = "the root \"" + root.string() + "\" is not a folder";
        return false;
    }
    impl_->root = root;
    auto& server = impl_->server;
    server.set_keep_alive_max_count(1);
    server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        // Counted before the method check, so refused methods count too. They get their 405 here,
        // before the delay and the fixed status could apply.
        ++requests_;
        if (req.method != "GET") {
            res.status = 405;
            res.set_header("Allow", "GET");
            res.set_content("only GET is served\n", "text/plain");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
        ConfigServerFaults f = faults();
        if (f.delaySeconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(f.delaySeconds));
        std::string id = req.has_param("unique_identifier") ? req.get_param_value("unique_identifier") : "";
        auto file = Resolve(impl_->root, req.path, id);
        std::optional<std::string> body;
        if (!file) {
            res.status = 403;
            body = "refused\n";
        } else if (!std::filesystem::is_regular_file(*file) || !(body = ReadFile(*file))) {
            res.status = 404;
            body = "not found\n";
        }
        // The fixed status replaces 200, 403 and 404 alike, while the body stays what it would
        // have been.
        if (f.status) res.status = f.status;
        std::string type = file ? ContentType(*file) : "text/plain";
        // A cut at or beyond the end of the body changes nothing; the answer then goes out whole
        // below.
        if (f.cutBodyAt && *f.cutBodyAt < body->size()) {
            // The full length is announced and the connection drops partway through it.
            auto shared = std::make_shared<std::string>(std::move(*body));
            std::size_t cut = *f.cutBodyAt;
            res.set_content_provider(shared->size(), type,
                                     [shared, cut](size_t offset, size_t, httplib::DataSink& sink) {
                                         // With a body of 1000 bytes and a cut at 300, the first
                                         // call writes 300 bytes and the next, at offset 300,
                                         // returns false, which ends the transfer 700 bytes short.
                                         // The body is held by a shared pointer because this runs
                                         // after the handler has returned.
                                         if (offset >= cut) return false;
                                         sink.write(shared->data() + offset, cut - offset);
                                         return true;
                                     });
            return;
        }
        res.set_content(*body, type);
    });
    // Binding happens on the caller's thread so that a port in use is reported by Start itself.
    // Both branches end in the bound port or a value that is not positive.
    port_ = port == 0 ? server.bind_to_any_port("127.0.0.1") : (server.bind_to_port("127.0.0.1", port) ? port : -1);
    if (port_ <= 0) {
        if (error) *error = "cannot listen on 127.0.0.1:" + std::to_string(port);
        port_ = 0;
        return false;
    }
    thread_ = std::thread([this] { impl_->server.listen_after_bind(); });
    // Waits up to about two seconds for the listening loop, so that a Stop right after Start finds
    // a running server to stop.
    for (int i = 0; i < 2000 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void ConfigServer::Stop() {
    // Makes a second call, or one without a successful Start, do nothing; Run stops the server and
    // the destructor then calls this again.
    if (!thread_.joinable()) return;
    impl_->server.stop();
    thread_.join();
}

ConfigServerCommand::ConfigServerCommand(CLI::App& app) {
    command_ = app.add_subcommand("config-server", "serve the configuration server's paths from a folder on 127.0.0.1");
    // The options are bound to this object's members, so the object must stay where it is until
    // parsing is over.
    command_->add_option("--root", root_, "folder laid out as the server's paths")->required();
    command_->add_option("--port", port_, "port on 127.0.0.1 (default 8780, the configServerBrisco default)")
        ->check(CLI::Range(1, 65535));
    command_->add_option("--status", status_, "answer every request with this HTTP status")
        ->check(CLI::Range(100, 599));
    command_->add_option("--delay", delay_, "seconds to wait before each answer")->check(CLI::Range(0.0, 600.0));
    command_->add_option("--cut-body", cutBody_, "send only this many bytes of each body, then drop the connection")
        ->check(CLI::Range(0LL, 1LL << 40));
}

bool ConfigServerCommand::chosen() const { return command_ && command_->parsed(); }

int ConfigServerCommand::Run() {
    ConfigServer server;
    ConfigServerFaults faults;
    faults.status = status_;
    faults.delaySeconds = delay_;
    // The option accepts 0 and up, so the initial -1 can only mean that it was not given. 0 is a
    // real cut: no byte of the body is sent.
    if (cutBody_ >= 0) faults.cutBodyAt = static_cast<std::size_t>(cutBody_);
    server.SetFaults(faults);
    std::string error;
    if (!server.Start(root_, port_, &error)) {
        std::fprintf(stderr, "squad config-server: %s\n", error.c_str());
        return 2;
    }
    std::fprintf(stderr, "squad config-server: serving %s at %s (Ctrl-C stops)\n", root_.c_str(),
                 server.BaseUrl().c_str());
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    while (!interrupted) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server.Stop();
    return 0;
}

}  // namespace squad
