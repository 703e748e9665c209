// Content errors: a designer-set value the game cannot use (a reference left
// empty, an array shorter than the levels, a number out of range). One error
// line names the site and says what is wrong; the game carries on.
//
//   HB_CONTENT_ERROR("no level record for level " + std::to_string(level));
//       // in a component's member: "LevelThings: no level record for level 3"
//   HB_CONTENT_ERROR_ONCE(...);              // the same line once per engine
//   HB_CONTENT_ERROR_AT("Progress", text);   // where there is no component
//
// Included by .cpp files only.
#pragma once

#include <string_view>

#include "engine/core/TypeInfo.h"

namespace hb {

// Writes "SITE: MESSAGE" as an error line; with `once`, not when the running
// engine's log already holds that line.
void ReportContentError(std::string_view site, std::string_view message, bool once);

}  // namespace hb

#define HB_CONTENT_ERROR(MSG) ::hb::ReportContentError(this->type().name, (MSG), false)
#define HB_CONTENT_ERROR_ONCE(MSG) ::hb::ReportContentError(this->type().name, (MSG), true)
#define HB_CONTENT_ERROR_AT(SITE, MSG) ::hb::ReportContentError((SITE), (MSG), false)
#define HB_CONTENT_ERROR_AT_ONCE(SITE, MSG) ::hb::ReportContentError((SITE), (MSG), true)
