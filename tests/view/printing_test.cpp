// SPDX-License-Identifier: MIT
// Printing one page: the instructions box, the printer or the PDF file offered without one,
// the mapping that keeps the screen's physical size, the elements near the view, and the
// repaint that follows; the clipboard copy.
#include <gtest/gtest.h>

#include "editing/selection.h"
#include "session/editor.h"
#include "session/repaint.h"
#include "shell/command_ids.h"
#include "shell/main_window.h"
#include "support/diagram_builder.h"
#include "support/fake_host.h"
#include "support/recording_surface.h"
#include "view/paint_driver.h"
#include "view/printing.h"
#include "view/view_scrolling.h"

namespace zuv {
namespace {

using test::DrawCall;
using test::DrawOp;

// A 600 dots-per-inch printer with a 4800 x 6600 dot printable area, a 96 dots-per-inch screen.
constexpr PrinterInfo kPrinter{600, 600, 4800, 6600};

class PrintingTest : public ::testing::Test {
 protected:
  PrintingTest() : editor(host), build(editor.db) {
    editor.db.setDisplayPrefs(0);
    host.printerInstalled = true;
    host.printer = kPrinter;
    onViewSize(editor, 200, 150);  // view (4, 4) to (204, 154): near means x < 304, y < 229
  }
  // Prints with OK in the instructions box; the page drawn, or nullptr when none was.
  const test::FakeHost::PrintedDocument* print() {
    host.answers.push_back(MessageResult::Ok);
    onCommand(editor, IDM_PRINT);
    return host.printed.empty() ? nullptr : host.printed.back().get();
  }
  // Device position of a world point under the page's mapping.
  static Point device(const test::RecordingSurface& page, int32_t x, int32_t y) {
    const SurfaceMapping m = page.mapping();
    auto map = [&](int64_t v, int64_t origin) {
      const int64_t scaled = v * m.numerator;
      return int32_t((scaled >= 0 ? scaled / m.denominator : -((-scaled + m.denominator - 1) / m.denominator)) - origin);
    };
    return {map(x, m.originX), map(y, m.originY)};
  }
  // Left edges of the one-ring nodes' ring boxes drawn on the page.
  static std::vector<int32_t> nodeLefts(const test::RecordingSurface& page) {
    std::vector<int32_t> out;
    for (const DrawCall& c : page.of(DrawOp::Ellipse))
      if (c.x2 - c.x1 == 32) out.push_back(c.x1);
    return out;
  }

  test::FakeHost host;
  Editor editor;
  test::DiagramBuilder build;
};

TEST_F(PrintingTest, ThePageStartsAtTheViewsTopLeftAtTheScreensPhysicalSize) {
  build.node(100, 60);
  build.node(250, 200);
  const test::FakeHost::PrintedDocument* doc = print();
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->name, "TALVEX diagram");
  EXPECT_TRUE(doc->pdfFile.empty());
  EXPECT_TRUE(doc->finished);
  // 600 x 4 / 96 = 25 quarters: one world unit prints as 6.25 dots; the page step is
  // 4800 x 4 / 25 - 10 = 758 screen pixels.
  EXPECT_EQ(editor.view.printerScaleX, 25);
  EXPECT_EQ(editor.view.pageStepX, 758);
  EXPECT_EQ(editor.view.pageStepY, 6600 * 4 / 25 - 10);
  const SurfaceMapping m = doc->page.mapping();
  EXPECT_EQ(double(m.numerator) / double(m.denominator), 6.25);
  // The view's top-left (4, 4) is the page's top-left.
  EXPECT_EQ(device(doc->page, 4, 4), (Point{0, 0}));
  EXPECT_EQ(device(doc->page, 100, 60), (Point{600, 350}));
  EXPECT_EQ(device(doc->page, 250, 200), (Point{1537, 1225}));
  EXPECT_EQ(nodeLefts(doc->page), (std::vector<int32_t>{100, 250}));
  // No grid, border or frame texts.
  EXPECT_TRUE(doc->page.of(DrawOp::FrameText).empty());
  for (const DrawCall& c : doc->page.of(DrawOp::Line)) EXPECT_NE(std::abs(c.x1), 15000);
}

TEST_F(PrintingTest, ZoomedOutThePageCoversMoreOfTheWorld) {
  struct Case {
    int zoom;
    double dotsPerUnit;
  };
  for (const Case c : {Case{1, 3.125}, Case{2, 1.5625}, Case{-1, 12.5}}) {
    SCOPED_TRACE(c.zoom);
    editor.db.setZoomLevel(int8_t(c.zoom));
    const SurfaceMapping m = print()->page.mapping();
    EXPECT_EQ(double(m.numerator) / double(m.denominator), c.dotsPerUnit);
    // The top-left is still the view's: (4, 4) view units.
    EXPECT_EQ(m.originX, 25);
  }
}

TEST_F(PrintingTest, ElementsMoreThanHalfAWindowBeyondTheEdgesAreLeftOutWhateverThePreference) {
  // All of them lie on the 768-pixel wide page; only the first two are near the window.
  build.node(280, 20);
  build.node(20, 200);
  build.node(320, 20);
  build.node(20, 240);
  for (uint8_t prefs : {uint8_t(0), uint8_t(0x08)}) {
    SCOPED_TRACE(int(prefs));
    editor.db.setScrollPrefs(prefs);
    EXPECT_EQ(nodeLefts(print()->page), (std::vector<int32_t>{280, 20}));
  }
}

TEST_F(PrintingTest, TheCommandForgetsTheSelectionHoldsPaintsOffAndRepaintsAfter) {
  Record a = build.node(100, 60);
  Record b = build.node(150, 60);
  editor.edit.selectedElement = a;
  editor.edit.editMode = EM_SELECTED;
  editor.highlights.add(b);
  editor.redraw.drawList.add(a);
  print();
  EXPECT_FALSE(editor.edit.selectedElement);
  EXPECT_EQ(editor.edit.editMode, EM_IDLE);
  EXPECT_EQ(editor.highlights.count(), 0u);
  EXPECT_TRUE(editor.redraw.drawList.empty());
  // Nothing inverted: no element is selected any more.
  EXPECT_TRUE(host.printed.back()->page.of(DrawOp::InvertEllipse).empty());
  EXPECT_FALSE(editor.redraw.paintSuppressed);
  EXPECT_EQ(editor.redraw.redrawState, REDRAW_NONE);
  ASSERT_FALSE(host.posted.empty());
  EXPECT_EQ(host.posted.back(), uint32_t(UM_FULL_REPAINT));
}

TEST_F(PrintingTest, PrintingGivesTheHighlightsUpOnPaperAndOnTheScreen) {
  Record a = build.node(100, 60);
  Record b = build.node(150, 60);
  highlightElement(editor, a);
  highlightElement(editor, b);
  const test::FakeHost::PrintedDocument* doc = print();
  ASSERT_NE(doc, nullptr);
  // The list is gone, so its marks are not printed and the repaint after clears them:
  // no element may look highlighted that Duplicate or Move would not take.
  EXPECT_EQ(editor.highlights.count(), 0u);
  EXPECT_TRUE(doc->page.of(DrawOp::InvertEllipse).empty());
  test::RecordingSurface screen;
  drawInFullOnNextPaint(editor);
  paintDiagram(editor, screen);
  EXPECT_TRUE(screen.of(DrawOp::InvertEllipse).empty());
  EXPECT_FALSE(a.isHighlighted());
  EXPECT_FALSE(b.isHighlighted());
}

TEST_F(PrintingTest, AnElementWaitingToFlashFlashesOnTheScreenNotOnPaper) {
  Record a = build.node(100, 60);
  editor.view.focusElement = a;
  EXPECT_TRUE(print()->page.of(DrawOp::InvertEllipse).empty());
  test::RecordingSurface screen;
  drawInFullOnNextPaint(editor);
  paintDiagram(editor, screen);
  EXPECT_FALSE(screen.of(DrawOp::InvertEllipse).empty());
  EXPECT_EQ(editor.view.flashedElement, a);
}

TEST_F(PrintingTest, TheInstructionsBoxCancelPrintsNothing) {
  build.node(100, 60);
  host.answers.push_back(MessageResult::Cancel);
  onCommand(editor, IDM_PRINT);
  EXPECT_TRUE(host.printed.empty());
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].caption, "Print instructions");
  EXPECT_EQ(host.messages[0].text,
            "Press Cancel to abort printing now, OK to continue.\n\rAfter each page prints, press an CTRL-Arrow to "
            "select\n\rnext page (up,down,left,right), and print again.");
  EXPECT_EQ(host.messages[0].buttons, MessageButtons::OkCancel);
  // The repaint still follows and painting is allowed again.
  EXPECT_FALSE(editor.redraw.paintSuppressed);
  EXPECT_EQ(host.posted.back(), uint32_t(UM_FULL_REPAINT));
}

TEST_F(PrintingTest, WithoutAPrinterThePageCanGoToAPdfFile) {
  host.printerInstalled = false;
  host.printer = pdfFallbackPage(PaperSize::A4);
  build.node(100, 60);
  struct Case {
    const char* name;
    MessageResult answer;
    std::optional<std::string> file;
    bool starts;
    bool printed;
    std::vector<std::string> messages;
  };
  const std::string offer = kNoPrinterOffer;
  const Case cases[] = {
      {"declined", MessageResult::No, "/tmp/page.pdf", true, false, {kPrintInstructions, offer}},
      {"no file chosen", MessageResult::Yes, std::nullopt, true, false, {kPrintInstructions, offer}},
      {"written", MessageResult::Yes, "/tmp/page.pdf", true, true, {kPrintInstructions, offer}},
      {"cannot write",
       MessageResult::Yes,
       "/tmp/page.pdf",
       false,
       false,
       {kPrintInstructions, offer, "TALVEX could not write the PDF file /tmp/page.pdf."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.messages.clear();
    host.printed.clear();
    host.files = {c.file};
    host.printingStarts = c.starts;
    host.answers = {MessageResult::Ok, c.answer};
    onCommand(editor, IDM_PRINT);
    EXPECT_EQ(host.texts(), c.messages);
    ASSERT_EQ(host.printed.size(), c.printed ? 1u : 0u);
    if (c.printed) {
      EXPECT_EQ(host.printed[0]->pdfFile, "/tmp/page.pdf");
      EXPECT_EQ(nodeLefts(host.printed[0]->page), (std::vector<int32_t>{100}));
    }
  }
}

TEST_F(PrintingTest, APrinterWithoutAPrintableAreaIsReportedAndStillPrints) {
  host.printer = {600, 600, 0, 0};
  build.node(100, 60);
  const test::FakeHost::PrintedDocument* doc = print();
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(host.lastText(), kPrinterScalingFailed);
  EXPECT_EQ(host.messages.back().caption, "");
  EXPECT_EQ(host.messages.back().icon, MessageIcon::Warning);
  EXPECT_EQ(nodeLefts(doc->page), (std::vector<int32_t>{100}));
}

TEST_F(PrintingTest, PrinterMappingFollowsTheGeometry) {
  ViewState v;
  v.viewLeft = -40;
  v.viewTop = 8;
  v.printerPageWidth = 4800;
  v.printerPageHeight = 6600;
  v.printerScaleX = v.printerScaleY = 25;
  const std::optional<SurfaceMapping> m = printerMapping(v, 0);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->originX, -250);  // -(-40 x 25) / 4
  EXPECT_EQ(m->originY, 50);
  // A printer coarser than a quarter of the screen's resolution maps its dots one to one.
  v.printerScaleX = v.printerScaleY = 1;
  EXPECT_EQ(printerMapping(v, 0)->numerator, printerMapping(v, 0)->denominator);
  v.printerPageWidth = 0;
  EXPECT_FALSE(printerMapping(v, 0));
}

TEST_F(PrintingTest, CopyToClipboardHandsTheCanvasOver) {
  onCommand(editor, IDM_COPY_TO_CLIPBOARD);
  EXPECT_EQ(host.clipboardCopies, 1);
  EXPECT_TRUE(host.messages.empty());
}

}  // namespace
}  // namespace zuv
