// The example diagrams: what each one shows, laid out to fit the editor's first window.
#include "examples/example_diagrams.h"

#include <stdexcept>
#include <string>

#include "examples/example_builder.h"
#include "platform/host.h"
#include "shell/editor.h"

namespace zuv::examples {

namespace {

// Building an example asks nothing of the user: any message means the design is wrong.
class RefusingHost : public Host {
 public:
  MessageResult messageBox(std::string_view text, std::string_view, MessageIcon, MessageButtons) override {
    throw std::runtime_error("example diagram: the editor said: " + std::string(text));
  }
};

constexpr uint8_t kU8 = 1;          // primitive type index of "U8"
constexpr uint8_t kFileScope = 0x02;  // node visibility "file"

// The generator's reference program: main counts x down from 5, calling show(x) each
// time; show writes the value to port P1, which a generic declaration provides.
std::vector<uint8_t> buildWorkedExample(ExampleBuilder& b) {
  b.db().setDisplayPrefs(uint8_t(b.db().displayPrefs() | 0x01));  // colour-coded rings
  b.comment({36, 36},
            "Worked example: each call of main counts x\r\n"
            "down from 5 and shows the value on port P1.");
  Record make = b.makeIcon({60, 300}, "make", {});
  Record show = b.node("show", {500, 196}, 1, 1, "void", "U8 v");
  show.setKindFlags(kFileScope);
  Record main = b.node("main", {250, 154}, 2, 1, "int", "void");
  make.setFilespec(std::to_string(main.elementNumber()));

  Record x = b.data(main, DK_SIMPLE, "x", {120, 112});
  x.setDataTypeIndex(kU8);
  x.setInitialValue("5");
  x.setStatus(uint8_t(x.status() | 0x40));  // show the initial value
  b.condition(main, 2, {160, 196}, "x>0");
  b.action(main, 2, {250, 266}, "x--");
  Record call = b.wire(ET_SYNC_WIRE_2WAY, main, 2, show, 1);
  call.setWirePassedParams("x");
  b.action(show, 1, {500, 266}, "P1=v");
  Record port = b.data(show, DK_GENERIC, "P1", {494, 104});
  port.setLayoutFlags(3);  // composed before all functions
  port.setInitializerText("volatile U8 P1; /* output port */\r\n");
  return b.finish({4, 4});
}

// A small embedded main loop: a timer ISR counts ticks and, every `period` ticks, posts a
// signal; the main loop polls for it and calls toggle, which flips the LED port pin.
std::vector<uint8_t> buildBlinker(ExampleBuilder& b) {
  b.db().setDisplayPrefs(uint8_t(b.db().displayPrefs() | 0x01));  // colour-coded rings
  b.comment({24, 28},
            "Blinker: a timer interrupt signals the main loop\r\n"
            "every `period` ticks; main then toggles the LED.");
  Record make = b.makeIcon({30, 316}, "make", {});
  Record main = b.node("main", {230, 124}, 3, 1, "int", "void");
  Record isr = b.node("timer_isr", {460, 276}, 2, 2, "void", "void");
  Record toggle = b.node("toggle", {440, 166}, 1, 1, "void", "void");
  toggle.setKindFlags(kFileScope);
  make.setFilespec(std::to_string(main.elementNumber()) + "," + std::to_string(isr.elementNumber()));

  // main: ring 1 loops for ever, ring 3 polls the timer's signal, ring 2 toggles on it.
  b.comment({222, 70}, "main loop: runs for ever", main, 1);
  b.condition(main, 1, {150, 124}, "0");
  b.condition(main, 2, {150, 166}, "fASYNC");
  Record period = b.data(main, DK_SIMPLE, "period", {116, 66});
  period.setElementType(ET_SHARED_DATA);
  period.setStyleFlags(0x20);  // file scope: shared by both threads
  period.setDataTypeIndex(kU8);
  period.setInitialValue("50");
  period.setStatus(uint8_t(period.status() | 0x40));
  b.wire(ET_SYNC_WIRE_2WAY, main, 2, toggle, 1);

  // toggle flips the port pin, which a generic declaration provides.
  b.action(toggle, 1, {440, 228}, "LED = !LED");
  Record led = b.data(toggle, DK_GENERIC, "LED", {500, 120});
  led.setLayoutFlags(3);  // composed before all functions
  led.setInitializerText("volatile U8 LED; /* port pin driving the LED */\r\n");

  // timer_isr: counts its private ticks and posts the signal from ring 2.
  Record ticks = b.data(isr, DK_SIMPLE, "ticks", {516, 310});
  ticks.setDataTypeIndex(kU8);
  ticks.setInitialValue("0");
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
