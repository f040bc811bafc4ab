// The log's echo on standard error: what a terminal would obey never reaches it raw.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/core/log.h"
#include "platform/core/runtime.h"

using namespace engine;

// Points standard error at a temporary file, logs one warning holding escape, bell and newline
// characters, and checks that the echo spells them out while the captured entry keeps them
// unchanged.
TEST(LogEcho, EscapesControlCharactersButCapturesTheLineAsWritten) {
    Runtime rt;
    std::FILE* sink = std::tmpfile();
    ASSERT_NE(sink, nullptr);
    std::fflush(stderr);
    const int saved = dup(fileno(stderr));
    dup2(fileno(sink), fileno(stderr));
    Log::SetEcho(true, LogLevel::Info);
    const std::string hostile = "clip \x1b]0;owned\x07 and\nfake [error] line";
    Log::Warning(hostile);
    Log::SetEcho(false);
    // Flushed before the descriptor is put back, so buffered text lands in the file and not on the
    // real standard error.
    std::fflush(stderr);
    dup2(saved, fileno(stderr));
    close(saved);

    std::rewind(sink);
    std::string echoed;
    for (int c; (c = std::fgetc(sink)) != EOF;) echoed.push_back(static_cast<char>(c));
    std::fclose(sink);
    EXPECT_EQ(echoed, "[warning] clip \\x1b]0;owned\\x07 and\\nfake [error] line\n");
    ASSERT_FALSE(Log::Captured().empty());
    EXPECT_EQ(Log::Captured().back().text, hostile);
}
