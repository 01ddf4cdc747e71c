/*
 * Checks the gate in front of the system browser: first the address test alone, then OpenUrl on
 * the engine of a TestWorld. An accepted address goes on to the launcher behind that engine's
 * WebBrowser, while a refused one ends as a log line. One test installs a recording launcher
 * first; the last one uses what the engine already has.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/backends/headless/test_world.h"
#include "engine/services/web_browser.h"

using engine::IsOpenableWebAddress;
using engine::WebBrowser;

namespace {

TEST(WebAddressTest, OnlyPlainHttpAndHttpsAddressesPass) {
  for (const char* address :
       {"https://example.com/privacy", "http://example.com", "HTTPS://Example.com/a/b?lang=en&x=1#top",
        "https://example.com/p?q=a%20b&r=%C3%A9", "https://[2001:db8::1]:8443/policy",
        "https://steelwave.example/privacy-policy.html?utm_source=game&utm_medium=settings"}) {
    SCOPED_TRACE(address);
    EXPECT_TRUE(IsOpenableWebAddress(address));
  }
  // Held as std::string because one case contains a NUL: length 21 keeps it after the 20
  // characters of the address, where a plain literal would end early and pass as valid.
  for (const std::string& address : std::vector<std::string>{"", "file:///etc/passwd", "javascript:alert(1)", "ftp://example.com", "mailto:a@example.com",
        "https://example.com/a b", "https://example.com/\"onload", "https://example.com/it's",
        "https://example.com/a\nb", std::string("https://example.com/\0x", 21), "https://example.com/\x7f",
        "https://example.com/<script>", "https://example.com/a`id`", "https://example.com/a|b", "https://",
        "https:///path", "https://example.com/%zz", "https://example.com/%4", " https://example.com",
        "https://example.com/\xc3\xa9", std::string("https://e.com/") + std::string(3000, 'a')}) {
    SCOPED_TRACE(address);
    // A fresh string each round, so a reason left by an earlier address cannot satisfy the check.
    std::string why;
    EXPECT_FALSE(IsOpenableWebAddress(address, &why));
    EXPECT_FALSE(why.empty());
  }
}

TEST(WebAddressTest, RefusedAddressesAreLoggedAndNeverLaunched) {
  engine::TestWorld world;
  auto launcher = std::make_unique<engine::LoggingBrowserLauncher>();
  // Taken before ownership moves to the browser; afterwards this pointer is the test's way to the
  // recorded launches.
  engine::LoggingBrowserLauncher* log = launcher.get();
  WebBrowser& browser = WebBrowser::Install(world.engine(), std::move(launcher));

  EXPECT_FALSE(browser.OpenUrl(world.engine(), "javascript:alert(1)"));
  EXPECT_TRUE(world.log().Contains("Web address refused"));
  EXPECT_FALSE(browser.OpenUrl(world.engine(), "https://example.com/\x1b[2J"));
  EXPECT_TRUE(world.log().Contains("\\x1b"));  // control characters never reach the log raw
  EXPECT_TRUE(log->launched().empty());

  EXPECT_TRUE(browser.OpenUrl(world.engine(), "https://example.com/privacy?lang=en&v=2"));
  EXPECT_EQ(log->launched(), std::vector<std::string>{"https://example.com/privacy?lang=en&v=2"});
  EXPECT_TRUE(world.log().Contains("https://example.com/privacy?lang=en&v=2"));
}

TEST(WebAddressTest, HeadlessEnginesOpenNothingButSayWhatTheyWould) {
  engine::TestWorld world;
  // True here means the address was accepted, not that a browser came up.
  EXPECT_TRUE(WebBrowser::Of(world.engine()).OpenUrl(world.engine(), "https://example.com/"));
  EXPECT_TRUE(world.log().Contains("not opened without a window"));
}

}  // namespace
