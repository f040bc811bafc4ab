# The tests that touch threads (web requests, store checkpoints...), built alone as
# tests_threads by the tsan preset so ThreadSanitizer runs them without building the rest.
# Adding a test file to it is one line in this list; the default and asan presets keep
# building the same files into their layer's binary as usual.
set(SQUAD_THREAD_TEST_SOURCES
  tests/platform/net/web_request_test.cpp
  tests/platform/prefs/sqlite_prefs_store_test.cpp
  tests/platform/kits/adnetworks/ad_networks_test.cpp
  tests/app/config_server_test.cpp
)

enable_testing()
find_package(GTest REQUIRED)
include(GoogleTest)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
add_executable(tests_threads ${SQUAD_THREAD_TEST_SOURCES} tests/support/runtime_fixture.cpp)
target_include_directories(tests_threads PRIVATE tests)
target_link_libraries(tests_threads PRIVATE squad_app GTest::gtest GTest::gtest_main
  PkgConfig::HTTPLIB)
gtest_discover_tests(tests_threads DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 LABELS threads)
