// The goods table's file in a test's folder, written before the page connects and read back
// after it wrote: for the page tests on the light host and in the window alike.
#pragma once

#include <QString>
#include <QtTest>
#include <string>
#include <vector>

#include "cds_file.h"
#include "goods_table.h"

namespace goods_test {

// A goods file in the fixture's folder with these records.
template <class Fx>
void writeGoods(Fx& fx, std::vector<goods::GoodsRecord> records,
                const QString& name = "goods.cds") {
    goods::GoodsTable t;
    t.ReplaceAll(std::move(records));
    std::string error;
    QVERIFY2(goods::SaveGoodsFile(fx.path(name).toStdString(), t, &error), error.c_str());
}

// The records of a goods file in the fixture's folder (none when it cannot be read).
template <class Fx>
std::vector<goods::GoodsRecord> readGoods(Fx& fx, const QString& name = "goods.cds") {
    goods::GoodsTable t;
    std::string error;
    if (!goods::LoadGoodsFile(fx.path(name).toStdString(), t, &error)) qWarning() << error.c_str();
    return t.Records();
}

}  // namespace goods_test
