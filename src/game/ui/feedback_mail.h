// The feedback mail of the rating panel: a mailto address whose subject and body carry any
// text (emoji and line breaks too) because both are percent-encoded as URI components.
#pragma once
#include <string>
#include <string_view>

namespace vindrel {

class DeviceInfo;

// RFC 3986 percent-encoding of a URI component: the unreserved characters (letters, digits,
// "-", ".", "_", "~") stay, every other byte of the UTF-8 text becomes %XX (upper-case hex).
std::string EncodeUriComponent(std::string_view text);

// Whether `address` is a plain mail address that a mailto link can carry as it is: one "@"
// between a local part and a domain, neither empty, and none of the characters that would
// start the link's header fields (?, &, #, %, spaces, controls).
bool IsPlainMailAddress(std::string_view address);

// The body's device report, each line ended by "\n" (the line separator of every target):
// two empty lines, 29 hyphens, an empty line, then device, system, version and language.
// A null `device` reports each fact as "unknown".
std::string FeedbackMailBody(const DeviceInfo* device);

// "mailto:" + address + "?subject=" + encoded subject + "&body=" + encoded body.
std::string FeedbackMailUrl(std::string_view address, std::string_view subject, std::string_view body);

}  // namespace vindrel
