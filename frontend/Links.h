// Outside addresses the menus open. Every part that comes from a field or
// the application is percent-encoded, and everything goes through the
// application's URL allow-list.
#pragma once

#include <string>
#include <string_view>

namespace hb::links {

// Percent-encodes every byte but the unreserved ones (letters, digits, -._~).
std::string Encode(std::string_view part);
// Leaves a whole address as it is except for bytes that never belong in
// one (spaces, controls, quotes, angle brackets, bytes above 0x7e), which
// are percent-encoded.
std::string EncodeAddress(std::string_view address);

// "mailto:" + address + "?subject=" + subject + "&body=" + body, each part encoded.
std::string Mail(std::string_view address, std::string_view subject, std::string_view body);
// The store's page of an application, addressed by its identifier.
std::string StorePage(std::string_view identifier);
// The developer's page in the store.
std::string DeveloperPage();
// The publisher's privacy-policy page.
std::string PrivacyPage();

// Opens `url` through the allow-list; false (and a log line) when refused.
bool Open(const std::string& url, std::string_view what);

}  // namespace hb::links
