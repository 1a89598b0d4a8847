// SPDX-License-Identifier: MIT
// "Database integrity check": renumbers elements whose element number is not their index.
#pragma once

#include <cstdint>
#include <string_view>

namespace zuv {

class DiagramDatabase;
class Host;

inline constexpr std::string_view kRenumberedMessage =
    "The database integrity check on the currently open .ZUV file has found one or more elements have incorrect "
    "\"element number\" fields. Most likely you created this .ZUV file on a version of TALVEX prior to 0.97, which "
    "had a bug that caused the element number of a node to change if it was greater than 99.\r\nTALVEX has now "
    "corrected all the element numbers and it is recommended that you save the .ZUV file.";
inline constexpr std::string_view kIntegrityCheckDoneMessage = "Integrity check of currently open .ZUV file completed.";

// Stores its index in the element number of every element in use whose number differs;
// returns how many it corrected.
uint32_t renumberElements(DiagramDatabase& db);

// Shows the correction message (warning, no caption) when a number was wrong, then always
// the completion message (caption "TALVEX", OK only). diagramChanged is left alone.
void checkIntegrity(DiagramDatabase& db, Host& host);

}  // namespace zuv
