// SPDX-License-Identifier: MIT
// The small pump diagram used as the generator's reference example and as the fixture file
// tests/fixtures/codegen/worked-example.zuv.
#pragma once

#include "support/diagram_builder.h"

namespace zuv::test {

struct WorkedExample {
  Record main;   // element 3
  Record show;   // element 7
  Record x, condition, action, call, showAction;
};

// Builds the diagram into a fresh start-up database: "main" (two rings, a private U8 x=5,
// "?" x>0 and x-- on ring 2, a 2-way call passing x) calling "show" (file visibility, label
// is function name, passed U8 v, action P1=v). Prelude emptied, project number 1.
WorkedExample buildWorkedExample(DiagramBuilder& build);

inline constexpr const char* kWorkedExampleDiagramPath = "C:\\demo\\pump.zuv";

}  // namespace zuv::test
