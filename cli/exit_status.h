// SPDX-License-Identifier: MIT
// The exit statuses of every zuv command: the same cause gives the same status everywhere.
#pragma once

#include <string_view>

namespace zuv::cli {

inline constexpr int kSuccess = 0;
// Findings (lint violations, a checksum mismatch, a failed replay expectation) or a failure
// (a stopped generation, output that cannot be written, a file that may not be created).
inline constexpr int kFindingsOrFailure = 1;
// An input that cannot be read: missing, not a regular file, damaged, of another version, or
// a replay script that cannot be read or parsed.
inline constexpr int kUnreadableInput = 2;
// A usage error: an unknown command or option, a missing or bad argument (EX_USAGE).
inline constexpr int kUsageError = 64;

// The table as --help ends with it (the man page and the README show the same).
inline constexpr std::string_view kExitStatusHelp =
    "Exit status (every command):\n"
    "  0   success: done, or no findings\n"
    "  1   findings (lint violations, a checksum mismatch, a failed expect) or a failure\n"
    "      (generation stopped, output not written)\n"
    "  2   unreadable input: a file missing, not a regular file, damaged or of another version,\n"
    "      a text zuv load cannot read, or a replay script that cannot be read\n"
    "  64  usage error: unknown command or option, missing or bad argument\n"
    "With several files the status is the worst of them.";

}  // namespace zuv::cli
