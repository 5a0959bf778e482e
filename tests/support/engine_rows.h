#pragma once

#include "test_databases.h"

#include <QtTest>

namespace parvel::test {

// A `_data()` table with one row per engine the run has, in the column "engine" (an int).
inline void addEngineRows()
{
    QTest::addColumn<int>("engine");
    for (Engine engine : testEngines())
        QTest::newRow(qPrintable(engineName(engine))) << int(engine);
}

} // namespace parvel::test
