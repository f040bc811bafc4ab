// `squad config-server`: the configuration server's paths served from a folder on
// 127.0.0.1, for development and tests. Any static web server or CDN serves the same files
// in production; this one adds faults on request: a fixed status, a delay before each
// answer, or a body cut off after some bytes (the connection drops mid-transfer).
//
// Layout of the root (the paths the services request, query strings ignored):
//   AdsMediation/<package>.json      TarkAnalytics/<package>.json
//   CrossPromotion/MoreApps.json     CrossPromotion/Icons/<package>.png
//   CrossPromotion/Interstitials/<package>.jpg
//   CrossPromotion/GroupsController.php?unique_identifier=<package>
//        answered from CrossPromotion/GroupsController/<package>.txt
//   CrossPromotion/EnableController.php?unique_identifier=<package>
//        answered from CrossPromotion/EnableController/<package>.txt
// Only GET is answered; a path that would leave the root (dot segments, backslashes, links
// pointing outside) is refused with 403, a missing file is 404.
#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace CLI {
class App;
}

namespace squad {

struct ConfigServerFaults {
    int status = 0;                        // 0: answer normally; else every answer has this status
    double delaySeconds = 0;               // wait before answering
    std::optional<std::size_t> cutBodyAt;  // send this many bytes of the body, then drop the connection
};

class ConfigServer {
public:
    ConfigServer();
    ~ConfigServer();
    ConfigServer(const ConfigServer&) = delete;
    ConfigServer& operator=(const ConfigServer&) = delete;

    // Binds 127.0.0.1:port (0: any free port) and serves from a thread. False with `error`
    // set when the root is not a folder or the port cannot be bound.
    bool Start(const std::filesystem::path& root, int port, std::string* error);
    void Stop();
    int port() const { return port_; }
    std::string BaseUrl() const;  // "http://127.0.0.1:<port>/"

    void SetFaults(const ConfigServerFaults& faults);
    ConfigServerFaults faults() const;
    std::size_t requestCount() const { return requests_.load(); }

    // The file under `root` that a request path names, or nothing when it is refused.
    // `query` is the raw query text; only the two controllers read it.
    static std::optional<std::filesystem::path> Resolve(const std::filesystem::path& root, const std::string& path,
                                                        const std::string& uniqueIdentifier);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    ConfigServerFaults faults_;
    std::atomic<std::size_t> requests_{0};
};

// The subcommand as `squad` registers it: the options live here, cli.cpp only adds and runs it.
class ConfigServerCommand {
public:
    explicit ConfigServerCommand(CLI::App& app);
    bool chosen() const;
    int Run();  // serves until interrupted; 2 when it cannot start

private:
    CLI::App* command_ = nullptr;
    std::string root_;
    int port_ = 8780;
    int status_ = 0;
    double delay_ = 0;
    long long cutBody_ = -1;
};

}  // namespace squad
