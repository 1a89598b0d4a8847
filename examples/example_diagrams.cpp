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

const ExampleDiagram kExamples[] = {
    {"worked-example.zuv", buildWorkedExample},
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
