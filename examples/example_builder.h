// SPDX-License-Identifier: MIT
// Builds an example diagram the way the editor's "Elements" menu and mouse would: records
// taken and given their kind's defaults by the core, placed on their owners' rings, wire
// ends on ring terminals, then painted once so the renderers store what they derive.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "database/diagram_database.h"
#include "platform/surface.h"

namespace zuv {
struct Editor;
}

namespace zuv::examples {

class ExampleBuilder {
 public:
  // Starts from the start-up diagram (default settings and prelude, ten free records) with
  // a project number, so that Save does not have to ask for one.
  explicit ExampleBuilder(Editor& editor);
  // The same, starting from a template's file image (its settings, no elements).
  ExampleBuilder(Editor& editor, std::vector<uint8_t> templateImage);

  DiagramDatabase& db();

  // A free function node (or in-line code for functionKind 0) in the diagram's default
  // layout for new nodes, ring 1 centred on `centre`, its label shown as the function name.
  Record node(std::string_view label, Point centre, int rings, uint8_t functionKind, std::string_view returned,
              std::string_view passed);
  // Centre of ring k of a node.
  static Point ringCentre(Record node, int ring);

  // A comment, its dot at `dot` and the text beside it: free, or on a ring of a node (a
  // comment on ring 1 is written into the node's code).
  Record comment(Point dot, std::string_view text, Record node = {}, int ring = 0);
  // A condition ("?" kind 1, "??" kind 2) or action ("!", or "!!" with exitAfter) on a
  // ring of `node`, its dot at `dot`; the line to the ring is drawn by the renderer.
  Record condition(Record node, int ring, Point dot, std::string_view text, uint8_t kind = 1);
  Record action(Record node, int ring, Point dot, std::string_view text, bool exitAfter = false);
  // A data element of a kind (DK_*) owned by a node or a data element, its box's top-left
  // at `topLeft`, its name shown.
  Record data(Record owner, uint8_t kind, std::string_view name, Point topLeft);
  // A simple variable of primitive type `type`, its name and initial value shown.
  Record variable(Record owner, std::string_view name, Point topLeft, uint8_t type, std::string_view initialValue);
  // A generic data element whose text is composed before all functions of the file.
  Record fileDeclaration(Record owner, std::string_view name, Point topLeft, std::string_view text);
  // A make icon, its label shown, that lists no nodes yet.
  Record makeIcon(Point topLeft, std::string_view label);
  // Sets a make icon's list of top-level nodes to generate code for, in order.
  static void listNodes(Record makeIcon, std::initializer_list<Record> nodes);

  // Draws rings, wires, conditions and actions in the colours of their execution levels.
  void showColourCodedRings();

  // A wire of `type` (an execution-flow or signal wire) from ring `fromRing` of `from` to
  // ring `toRing` of `to`. Each end sits on its ring where the line between the two ring
  // centres crosses it; the curve bulges `bulge` units to the left of that line.
  Record wire(uint16_t type, Record from, int fromRing, Record to, int toRing, int bulge = 0);

  // Paints the diagram in a client area of the default size with the view at `viewOrigin`
  // (zoom level 0), checks that every wire end settled on the ring it was placed on, and
  // returns the file image Save writes.
  std::vector<uint8_t> finish(Point viewOrigin);

 private:
  Record take();
  Record ringElement(Record r, Record node, int ring, Point dot, std::string_view text);
  Point terminal(Record element, int ring, Point toward);

  Editor& editor_;
  struct PlacedWire {
    Record wire;
    int fromRing, toRing;
  };
  std::vector<PlacedWire> wires_;
};

}  // namespace zuv::examples
