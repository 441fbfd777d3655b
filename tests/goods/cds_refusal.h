// A goods.cds the loader refuses as a whole: false, the message, and the table as it was.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "cds_file.h"
#include "file_bytes.h"
#include "goods_fixture.h"

namespace goods_test {

// Writes data as goods.cds in the current folder and loads it over the five goods; what names
// the case in a failure.
inline void ExpectCdsRefused(const char* what, const std::string& data, const std::string& message) {
    testing_support::writeFile("goods.cds", data);
    goods::GoodsTable t;
    t.ReplaceAll(FiveGoods());
    std::string error;
    EXPECT_FALSE(goods::LoadGoodsFile("goods.cds", t, &error)) << what;
    EXPECT_EQ(error, message) << what;
    EXPECT_EQ(t.Records(), FiveGoods()) << what;
}

}  // namespace goods_test
