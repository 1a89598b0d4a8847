// SPDX-License-Identifier: MIT
// The example diagrams: what each one shows, laid out to fit the editor's first window.
#include "examples/example_diagrams.h"

#include <stdexcept>
#include <string>

#include "database/record_flags.h"
#include "examples/example_builder.h"
#include "examples/template_diagrams.h"
#include "platform/host.h"
#include "session/editor.h"

namespace zuv::examples {

namespace {

// Building an example asks nothing of the user: any message means the design is wrong.
class RefusingHost : public Host {
 public:
  MessageResult messageBox(std::string_view text, std::string_view, MessageIcon, MessageButtons) override {
    throw std::runtime_error("example diagram: the editor said: " + std::string(text));
  }
};

constexpr uint8_t kU8 = 1;  // primitive type index of "U8"

// The generator's reference program: main counts x down from 5, calling show(x) each
// time; show writes the value to port P1, which a generic declaration provides.
std::vector<uint8_t> buildWorkedExample(ExampleBuilder& b) {
  b.showColourCodedRings();
  b.comment({36, 36},
            "Worked example: each call of main counts x\r\n"
            "down from 5 and shows the value on port P1.\r\n"
            "Settings: the start-up diagram's (gcc, SDCC).");
  Record make = b.makeIcon({60, 300}, "make");
  Record show = b.node("show", {500, 196}, 1, 1, "void", "U8 v");
  show.setKindFlags(kKindVisibilityFile);
  Record main = b.node("main", {250, 154}, 2, 1, "int", "void");
  b.listNodes(make, {main});

  b.variable(main, "x", {120, 112}, kU8, "5");
  b.condition(main, 2, {160, 196}, "x>0");
  b.action(main, 2, {250, 266}, "x--");
  Record call = b.wire(ET_SYNC_WIRE_2WAY, main, 2, show, 1);
  call.setWirePassedParams("x");
  b.action(show, 1, {500, 266}, "P1=v");
  b.fileDeclaration(show, "P1", {494, 104}, "volatile U8 P1; /* output port */\r\n");
  return b.finish({4, 4});
}

// A small 8051 program on the sdcc template: timer 0's interrupt counts ticks and, every
// `period` ticks, posts a signal; the main loop polls for it and calls toggle, which flips
// the LED pin P1.0.
std::vector<uint8_t> buildBlinker(ExampleBuilder& b) {
  b.showColourCodedRings();
  b.comment({24, 24},
            "Blinker (template sdcc): timer 0's interrupt signals the\r\n"
            "main loop every `period` ticks; it then toggles the LED.");
  Record make = b.makeIcon({30, 316}, "make");
  Record main = b.node("main", {110, 150}, 2, 1, "int", "void");
  Record loop = b.node("blink", {270, 120}, 3, 1, "void", "void");
  loop.setKindFlags(kKindVisibilityFile);
  Record toggle = b.node("toggle", {440, 150}, 1, 1, "void", "void");
  toggle.setKindFlags(kKindVisibilityFile);
  Record isr = b.node("timer_isr", {460, 276}, 2, 2, "void", "void");
  isr.setPrototypePostfix("__interrupt(1)");  // timer 0's vector
  b.listNodes(make, {main, isr});

  // main starts timer 0 (auto-reload, interrupts on) and runs the loop.
  b.fileDeclaration(main, "8051", {40, 84}, "#include <8051.h>\r\n#define LED P1_0 /* the pin driving the LED */\r\n");
  Record period = b.variable(main, "period", {40, 226}, kU8, "50");
  period.setElementType(ET_SHARED_DATA);
  period.setStyleFlags(0x20);  // file scope: shared by both threads
  b.action(main, 2, {110, 250}, "TMOD = 0x02;\r\nTR0 = 1; ET0 = 1; EA = 1");
  b.wire(ET_SYNC_WIRE_2WAY, main, 2, loop, 1);

  // blink: ring 1 loops for ever, ring 3 takes the timer's signal, ring 2 toggles on it.
  b.comment({262, 70}, "main loop: runs for ever", loop, 1);
  b.condition(loop, 1, {200, 120}, "0");
  b.condition(loop, 2, {200, 162}, "fASYNC");
  b.wire(ET_SYNC_WIRE_2WAY, loop, 2, toggle, 1);
  b.action(toggle, 1, {440, 212}, "LED = !LED");

  // timer_isr: counts its private ticks and posts the signal from ring 2.
  b.variable(isr, "ticks", {516, 310}, kU8, "0");
  b.condition(isr, 2, {400, 364}, "++ticks >= period");
  b.action(isr, 2, {520, 364}, "ticks = 0");
  b.wire(ET_SIGNAL_WIRE, isr, 2, loop, 3);
  return b.finish({4, 4});
}

const ExampleDiagram kExamples[] = {
    {"worked-example.zuv", buildWorkedExample, ""},
    {"blinker.zuv", buildBlinker, "sdcc"},
};

}  // namespace

std::span<const ExampleDiagram> exampleDiagrams() { return kExamples; }

std::vector<uint8_t> buildExampleImage(const ExampleDiagram& example) {
  RefusingHost host;
  Editor editor(host);
  if (example.templateName.empty()) {
    ExampleBuilder builder(editor);
    return example.build(builder);
  }
  for (const TemplateDiagram& diagram : templateDiagrams())
    if (diagram.fileName == std::string(example.templateName) + ".zuv") {
      ExampleBuilder builder(editor, buildTemplateImage(diagram));
      return example.build(builder);
    }
  throw std::runtime_error("example diagram: no template " + std::string(example.templateName));
}

}  // namespace zuv::examples
