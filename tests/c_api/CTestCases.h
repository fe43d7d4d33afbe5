#ifndef ORVMOTION_TESTS_C_TEST_CASES_H
#define ORVMOTION_TESTS_C_TEST_CASES_H

#include <stddef.h>

/* One case of the C tests: its name on the command line and its body. */
typedef struct c_test_case {
    const char* name;
    void (*run)(void);
} c_test_case;

extern const c_test_case c_test_cases[];
extern const size_t c_test_case_count;

#endif
