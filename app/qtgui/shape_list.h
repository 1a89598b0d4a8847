// SPDX-License-Identifier: MIT
// The shapes of a full repaint, drawn by worker threads in horizontal bands of rows while
// the repaint is still recording them. Each shape is copied, as it comes, into the bin of
// every band its rows reach, so a worker reads only its own band's shapes, in their order.
// A band writes only its rows but places and clips every shape as on the whole canvas:
// the bands leave the pixels of drawing the shapes one after the other on one thread.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "app/qtgui/device_shapes.h"
#include "app/qtgui/pixel_raster.h"

namespace zuv {

class ShapeList {
 public:
  ShapeList();
  ~ShapeList();
  ShapeList(const ShapeList&) = delete;
  ShapeList& operator=(const ShapeList&) = delete;

  // False for a while after a repaint whose workers could take little of the drawing
  // (other programs keep them from their CPUs): the caller then draws without a list.
  bool bandingPays();
  // Starts a list for the raster (which must outlive finish()), drawn by that many worker
  // threads beside this one; with none the shapes are drawn on this thread by finish().
  void start(const PixelRaster& raster, int workers);
  // Keeps a copy of the shape (with its text or curve) unless it cannot reach the rows
  // drawn. The glyphs a text uses are made here, so the workers only read them.
  void add(const DeviceShape& shape);
  size_t size() const { return count_; }
  // Returns when every shape is drawn, and empties the list.
  void finish();
  // Empties the list without drawing what is left (the workers must be done).
  void clear();

 private:
  struct Bin;
  struct Chunk;
  struct Kept;
  class Storage;
  // What a repaint's threads spent, in nanoseconds: this one recording, the workers
  // drawing (not waiting), this one drawing its own rows.
  struct Timing {
    double recording, workersBusy, ownDrawing;
  };
  using Rows = std::pair<int, int>;  // first row, end row

  // Sets up one bin for this thread's rows (drawn once every shape is recorded) and one
  // for each worker's band below them.
  void makeBins();
  void keep(Bin& bin, const Kept& kept);
  void startWorkers();
  // Makes the bin's shapes so far visible to its worker; wakes it when it sleeps and
  // enough have come (or with last, the bin is complete).
  void publish(Bin& bin, bool last);
  void drawBin(Bin& bin, bool worker);
  // This thread's rows and `workers` bands below them, in that order, sharing out the
  // shapes this repaint met at each row by the speeds it measured.
  std::vector<Rows> balancedBands(int workers, const Timing& timing, double* ownShare) const;
  // The share of the shapes this thread draws after recording them, for recording that
  // takes recordingShare of the time drawing them does.
  static double ownShareFor(int workers, double recordingShare);
  // How many workers the next repaint needs to keep pace with its recording.
  int workersToKeepUp(const Timing& timing) const;
  // What recording takes of drawing's time before a repaint has measured it.
  static constexpr double kRecordingShare = 0.3;
  // This thread's share from which banding is left alone, and for how many repaints.
  static constexpr double kAloneShare = 0.8;
  static constexpr int kAloneRepaints = 32;
  int aloneFor_ = 0;

  PixelRaster raster_{nullptr, 0, 0, 0};
  int workers_ = 0;
  bool workersRunning_ = false;
  size_t count_ = 0;
  std::unique_ptr<Storage> storage_;
  std::vector<std::unique_ptr<Bin>> bins_;  // bins_[0]: this thread's rows
  size_t binCount_ = 0;                     // bins in use this repaint
  std::vector<uint8_t> binOfRow_;           // for each row drawn, the first bin reaching it
  // Shapes whose rows start and end at each row drawn: the bands of the next repaint.
  std::vector<uint32_t> startsAt_, endsAt_;
  // This thread's rows and the workers' bands of the next repaint; empty: even bands.
  std::vector<Rows> nextBands_;
  // A sleeping worker is woken once this many shapes wait for it.
  uint32_t wakeAfter_ = 0;
  size_t lastCount_ = 0;
  std::chrono::steady_clock::time_point recordingFrom_;
  std::function<void(int)> task_;
};

}  // namespace zuv
