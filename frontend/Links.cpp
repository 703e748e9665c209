/*
 * Builds the mail, store and privacy addresses and opens them through Application::OpenURL. Encode
 * is for single parts placed inside an address, EncodeAddress for an address that is already
 * whole.
 */
#include "frontend/Links.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace hb::links {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void Escape(std::string& out, unsigned char c) {
  // Writes the high four bits, then the low four, as hex digits: a space, 0x20, becomes %20.
  out += '%';
  out += kHex[c >> 4];
  out += kHex[c & 15];
}

bool Unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

}  // namespace

std::string Encode(std::string_view part) {
  std::string out;
  out.reserve(part.size());
  for (char ch : part) {
    auto c = static_cast<unsigned char>(ch);
    if (Unreserved(c)) out += ch;
    else Escape(out, c);
  }
  return out;
}

std::string EncodeAddress(std::string_view address) {
  std::string out;
  out.reserve(address.size());
  for (char ch : address) {
    auto c = static_cast<unsigned char>(ch);
    // A percent sign passes unchanged, so an address already holding %20 keeps it, whereas Encode
    // would turn it into %2520.
    if (c <= 0x20 || c >= 0x7f || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' || c == '`' ||
        c == '{' || c == '|' || c == '}')
      Escape(out, c);
    else out += ch;
  }
  return out;
}

std::string Mail(std::string_view address, std::string_view subject, std::string_view body) {
  // Encoding each part keeps its characters from acting as separators: an & in the subject becomes
  // %26 and cannot start a new parameter.
  return "mailto:" + Encode(address) + "?subject=" + Encode(subject) + "&body=" + Encode(body);
}

std::string StorePage(std::string_view identifier) { return "market://details?id=" + Encode(identifier); }

std::string DeveloperPage() { return "market://search?q=" + Encode("pub:Hoofbeat Studio"); }

std::string PrivacyPage() { return "https://hoofbeat.example/privacy"; }

bool Open(const std::string& url, std::string_view what) {
  if (Application::OpenURL(url)) return true;
  Log::Error(std::string(what) + ": the address was not opened: " + url);
  return false;
}

}  // namespace hb::links
