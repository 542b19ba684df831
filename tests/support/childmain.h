#pragma once

#include <QApplication>
#include <QTest>
#include <cstring>

// The main function of a test program that, started with `option` among its
// arguments, runs `child(argc, argv)` instead: a program of its own in a
// fresh process, for what one process can see only once (its screen's
// metrics at start, Qt's own message handler). Otherwise it runs the tests
// of `TestObject`.
#define OXBEAM_TEST_MAIN_WITH_CHILD(TestObject, option, child)                                                      \
    int main(int argc, char **argv)                                                                                \
    {                                                                                                              \
        for (int i = 1; i < argc; ++i) {                                                                           \
            if (std::strcmp(argv[i], option) == 0)                                                                 \
                return child(argc, argv);                                                                          \
        }                                                                                                          \
        QApplication app(argc, argv);                                                                              \
        TestObject test;                                                                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                 \
        return QTest::qExec(&test, argc, argv);                                                                    \
    }
