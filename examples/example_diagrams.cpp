// The example diagrams: what each one shows, laid out to fit the editor's first window.
#include "examples/example_diagrams.h"

#include <stdexcept>
#include <string>

#include "examples/example_builder.h"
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

constexpr uint8_t kU8 = 1;            // primitive type index of "U8"
constexpr uint8_t kFileScope = 0x02;  // node visibility "file"

// The generator's reference program: main counts x down from 5, calling show(x) each
// time; show writes the value to port P1, which a generic declaration provides.
std::vector<uint8_t> buildWorkedExample(ExampleBuilder& b) {
  b.showColourCodedRings();
  b.comment({36, 36},
            "Worked example: each call of main counts x\r\n"
            "down from 5 and shows the value on port P1.");
  Record make = b.makeIcon({60, 300}, "make");
  Record show = b.node("show", {500, 196}, 1, 1, "void", "U8 v");
  show.setKindFlags(kFileScope);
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

// A small embedded main loop: a timer ISR counts ticks and, every `period` ticks, posts a
// signal; the main loop polls for it and calls toggle, which flips the LED port pin.
std::vector<uint8_t> buildBlinker(ExampleBuilder& b) {
  b.showColourCodedRings();
  b.comment({24, 28},
            "Blinker: a timer interrupt signals the main loop\r\n"
            "every `period` ticks; main then toggles the LED.");
  Record make = b.makeIcon({30, 316}, "make");
  Record main = b.node("main", {230, 124}, 3, 1, "int", "void");
  Record isr = b.node("timer_isr", {460, 276}, 2, 2, "void", "void");
  Record toggle = b.node("toggle", {440, 166}, 1, 1, "void", "void");
  toggle.setKindFlags(kFileScope);
  b.listNodes(make, {main, isr});

  // main: ring 1 loops for ever, ring 3 polls the timer's signal, ring 2 toggles on it.
  b.comment({222, 70}, "main loop: runs for ever", main, 1);
  b.condition(main, 1, {150, 124}, "0");
  b.condition(main, 2, {150, 166}, "fASYNC");
  Record period = b.variable(main, "period", {116, 66}, kU8, "50");
  period.setElementType(ET_SHARED_DATA);
  period.setStyleFlags(0x20);  // file scope: shared by both threads
  b.wire(ET_SYNC_WIRE_2WAY, main, 2, toggle, 1);

  // toggle flips the port pin, which a generic declaration provides.
  b.action(toggle, 1, {440, 228}, "LED = !LED");
  b.fileDeclaration(toggle, "LED", {500, 120}, "volatile U8 LED; /* port pin driving the LED */\r\n");

  // timer_isr: counts its private ticks and posts the signal from ring 2.
  b.variable(isr, "ticks", {516, 310}, kU8, "0");
  b.condition(isr, 2, {400, 364}, "++ticks >= period");
  b.action(isr, 2, {520, 364}, "ticks = 0");
  b.wire(ET_SIGNAL_WIRE, isr, 2, main, 3);
  return b.finish({4, 4});
}

const ExampleDiagram kExamples[] = {
    {"worked-example.zuv", buildWorkedExample},
    {"blinker.zuv", buildBlinker},
};

}  // namespace

std::span<const ExampleDiagram> exampleDiagrams() { return kExamples; }

std::vector<uint8_t> buildExampleImage(const ExampleDiagram& example) {
  RefusingHost host;
  Editor editor(host);
  ExampleBuilder builder(editor);
  return example.build(builder);
}

}  // namespace zuv::examples
