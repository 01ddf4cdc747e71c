/*
 * Checks web addresses and passes the accepted ones to the installed launcher. OpenUrl is where
 * the two meet: a refused address ends in one warning, an accepted one goes on unchanged. The
 * launchers do no checking of their own, so addresses have to come through OpenUrl. The xdg-open
 * launcher does not wait for the program it starts but keeps its pid, and Poll, called from
 * EndFrame, collects the finished ones.
 */
#include "engine/services/web_browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace engine {

namespace {

// Longer than any address a setting needs; beyond it an address is more likely an attack.
constexpr std::size_t kMaxAddressLength = 2048;

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The characters of RFC 3986 (unreserved, reserved and '%'), less the single quote, which
// shells and HTML attributes take as a delimiter.
bool IsAddressCharacter(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("-._~:/?#[]@!$&()*+,;=%").find(c) != std::string_view::npos;
}

// Only `text` is folded to lower case, so `prefix` must be given in lower case already.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

bool Refuse(std::string* why, std::string reason) {
  // `why` may be null. The result is false in every case, so a check can fill the reason and
  // return in one statement.
  if (why) *why = std::move(reason);
  return false;
}

// The address as a log line can show it: anything outside printable ASCII escaped.
std::string Printable(std::string_view address) {
  std::string out;
  for (const char c : address.substr(0, 200)) {
    // Where char is signed, a byte such as 0xC3 would be negative and index kHex out of range; as
    // unsigned it gives "\xc3".
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7f) {
      static const char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xf];
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

bool IsOpenableWebAddress(std::string_view address, std::string* why) {
  if (address.empty()) return Refuse(why, "empty");
  if (address.size() > kMaxAddressLength) return Refuse(why, "too long");
  std::size_t rest = 0;
  if (StartsWithNoCase(address, "https://"))
    rest = 8;
  else if (StartsWithNoCase(address, "http://"))
    rest = 7;
  else
    return Refuse(why, "only http and https addresses are opened");
  for (std::size_t i = 0; i < address.size(); ++i) {
    const char c = address[i];
    if (!IsAddressCharacter(c)) return Refuse(why, "a character an address cannot hold");
    // The bounds test comes first, so the two lookups stay inside the address: one ending in "%4"
    // is refused, one ending in "%41" passes.
    if (c == '%' && (i + 2 >= address.size() || !IsHex(address[i + 1]) || !IsHex(address[i + 2])))
      return Refuse(why, "a '%' that is not an escape");
  }
  const std::size_t hostEnd = address.find_first_of("/?#", rest);
  const std::string_view authority = address.substr(rest, hostEnd == std::string_view::npos ? address.npos : hostEnd - rest);
  const std::string_view host = authority.substr(authority.rfind('@') == std::string_view::npos ? 0 : authority.rfind('@') + 1);
  if (host.empty() || host.front() == ':') return Refuse(why, "no host");
  return true;
}

bool LoggingBrowserLauncher::Launch(const std::string& address, Log& log) {
  launched_.push_back(address);
  log.Info("Web address (not opened without a window): " + address);
  return true;
}

XdgOpenLauncher::~XdgOpenLauncher() {
  // WNOHANG keeps shutdown from waiting for a browser; a child still running is left to run.
  for (const int pid : running_) waitpid(pid, nullptr, WNOHANG);
}

bool XdgOpenLauncher::Launch(const std::string& address, Log& log) {
  // The address is one argument of a program run directly: no shell ever reads it.
  std::string program = "xdg-open";
  // argv wants writable strings, so both are local copies that outlive the spawn call.
  std::string argument = address;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  // The browser gets standard input, output and error and nothing else of the game's: the log,
  // the save files and the sound device stay behind, whichever of them lacks close-on-exec.
  posix_spawn_file_actions_t* closing = nullptr;
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) == 0) {
    closing = &actions;
    // Descriptors 0, 1 and 2 stay open and those from 3 up are closed in the child. On failure the
    // actions are destroyed here and the pointer cleared, so the destroy after the spawn does not
    // run on them again.
    if (posix_spawn_file_actions_addclosefrom_np(closing, 3) != 0) {
      posix_spawn_file_actions_destroy(closing);
      closing = nullptr;
    }
  }
#endif
  // The error number is the return value, not errno, so it goes straight to strerror.
  const int error = posix_spawnp(&pid, "xdg-open", closing, nullptr, argv, environ);
  if (closing) posix_spawn_file_actions_destroy(closing);
  if (error != 0) {
    log.Warning("Web address not opened: xdg-open could not be started (" + std::string(std::strerror(error)) + ")");
    return false;
  }
  running_.push_back(int(pid));
  log.Info("Opening web address: " + address);
  return true;
}

void XdgOpenLauncher::Poll(Log& log) {
  // Returning true drops the pid. 0 means still running, so it stays for the next frame; -1, when
  // there is no such child to wait for, drops it without a warning.
  std::erase_if(running_, [&](int pid) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == 0) return false;
    // The logged status is the raw wait status, not the exit code: on Linux exit code 3 shows as
    // 768.
    if (done == pid && (!WIFEXITED(status) || WEXITSTATUS(status) != 0))
      log.Warning("xdg-open could not open the web address (status " + std::to_string(status) + ")");
    return true;
  });
}

WebBrowser& WebBrowser::Of(Engine& engine) {
  if (WebBrowser* browser = engine.GetSystem<WebBrowser>()) return *browser;
  return *engine.AddSystem<WebBrowser>(std::make_unique<LoggingBrowserLauncher>());
}

WebBrowser& WebBrowser::Install(Engine& engine, std::unique_ptr<BrowserLauncher> launcher) {
  if (WebBrowser* browser = engine.GetSystem<WebBrowser>()) {
    // Swapping the launcher inside the existing system keeps references from Of valid, but the old
    // launcher is destroyed, and with it anything obtained through launcher().
    browser->launcher_ = std::move(launcher);
    return *browser;
  }
  return *engine.AddSystem<WebBrowser>(std::move(launcher));
}

bool WebBrowser::OpenUrl(Engine& engine, std::string_view address) {
  std::string why;
  if (!IsOpenableWebAddress(address, &why)) {
    engine.log().Warning("Web address refused (" + why + "): " + Printable(address));
    return false;
  }
  return launcher_->Launch(std::string(address), engine.log());
}

}  // namespace engine
