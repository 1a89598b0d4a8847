// The byte layout of the header and the record, and the built-in template.
#include <gtest/gtest.h>

#include "database/diagram_database.h"
#include "files/zuv_format.h"

namespace zuv {
namespace {

TEST(Template, SizesAndReferenceChecksums) {
  std::vector<uint8_t> t = DiagramDatabase::templateImage();
  EXPECT_EQ(t.size(), 24801u);
  EXPECT_EQ(computeChecksum(t.data(), t.size()), 0xB8B7BC70u);
  DiagramDatabase db;
  EXPECT_EQ(db.databaseSize(), 24929u);
  EXPECT_EQ(db.sourcePrelude().size(), 488u);
  EXPECT_EQ(computeChecksum(db), 0xBDCC3610u);
}

}  // namespace
}  // namespace zuv
