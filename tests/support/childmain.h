#pragma once

#include <QApplication>
#include <QTest>
#include <cstring>
#include <initializer_list>

// A program of its own that a test program runs in a fresh process, for
// what one process can see only once (its screen's metrics at start, Qt's
// own message handler, a second editor beside the first): started with
// `option` among its arguments, the test program runs `run(argc, argv)`.
struct ChildProgram {
    const char *option;
    int (*run)(int, char **);
};

// The main function of a test program with the child programs given, or the
// tests of `TestObject` when no child's option is among the arguments.
#define OXBEAM_TEST_MAIN_WITH_CHILDREN(TestObject, ...)                                                             \
    int main(int argc, char **argv)                                                                                \
    {                                                                                                              \
        for (const ChildProgram &child : std::initializer_list<ChildProgram>{__VA_ARGS__}) {                       \
            for (int i = 1; i < argc; ++i) {                                                                       \
                if (std::strcmp(argv[i], child.option) == 0)                                                       \
                    return child.run(argc, argv);                                                                  \
            }                                                                                                      \
        }                                                                                                          \
        QApplication app(argc, argv);                                                                              \
        TestObject test;                                                                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                 \
        return QTest::qExec(&test, argc, argv);                                                                    \
    }

#define OXBEAM_TEST_MAIN_WITH_CHILD(TestObject, option, child)                                                      \
    OXBEAM_TEST_MAIN_WITH_CHILDREN(TestObject, ChildProgram{option, child})
