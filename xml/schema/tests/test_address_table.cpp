// The open-addressed tables of the validator's caches: every key found
// again with its value after the table grew, and keys never stored, or the
// same addresses paired the other way round, not found.

#include <gtest/gtest.h>

#include <vector>

#include "xml/schema/internal/validation_address_table.h"

namespace {

TEST(AddressTableTest, FindsEveryPairAfterGrowing) {
  std::vector<char> names(1000);
  std::vector<char> owners(3);
  TdomAddressTable<int> table;
  EXPECT_EQ(table.find(&names[0], nullptr), nullptr);
  for (size_t i = 0; i < names.size(); ++i) {
    table.insert(&names[i], nullptr, static_cast<int>(i));
    table.insert(&owners[i % owners.size()], &names[i], -static_cast<int>(i));
  }
  for (size_t i = 0; i < names.size(); ++i) {
    ASSERT_NE(table.find(&names[i], nullptr), nullptr) << i;
    EXPECT_EQ(*table.find(&names[i], nullptr), static_cast<int>(i));
    ASSERT_NE(table.find(&owners[i % owners.size()], &names[i]), nullptr) << i;
    EXPECT_EQ(*table.find(&owners[i % owners.size()], &names[i]), -static_cast<int>(i));
    EXPECT_EQ(table.find(&owners[(i + 1) % owners.size()], &names[i]), nullptr) << i;
    EXPECT_EQ(table.find(&names[i], &owners[i % owners.size()]), nullptr) << i;
  }
}

TEST(AddressSetTest, HoldsWhatWasInsertedOnce) {
  std::vector<char> nodes(1000);
  TdomAddressSet set;
  EXPECT_FALSE(set.contains(&nodes[0]));
  for (size_t i = 0; i < nodes.size(); i += 2) EXPECT_TRUE(set.insert(&nodes[i]));
  for (size_t i = 0; i < nodes.size(); i += 4) EXPECT_FALSE(set.insert(&nodes[i]));
  for (size_t i = 0; i < nodes.size(); ++i) EXPECT_EQ(set.contains(&nodes[i]), i % 2 == 0) << i;
}

}  // namespace
