// SPDX-License-Identifier: MIT
// The live view's page, one HTML file kept beside the server and built into the program.
#pragma once

#include <string>
#include <string_view>

namespace veltrane::serve {

std::string_view LiveViewPage();

// The Content-Security-Policy every response carries: nothing may load but the page's own inline
// style and script (allowed by their SHA-256) and the server's own pictures and event streams.
std::string LiveViewSecurityPolicy();

}  // namespace veltrane::serve
