/* Runs one named case of the C tests (each ctest test is one process). */

#include <stdio.h>
#include <string.h>

#include "CTest.h"
#include "CTestCases.h"
#include "SimHost.h"

/* Never reset, since a process runs a single case. It is a plain int without a lock, so checks
   belong on one thread. */
static int failures = 0;

void c_test_fail(const char* file, int line, const char* what) {
    ++failures;
    fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
}

/* A mismatch is counted but does not end the case, so later checks still run and may fail as a
   consequence of this one. */
void c_test_code(const char* file, int line, const char* call, int32_t actual, int32_t expected) {
    if (actual == expected) return;
    ++failures;
    fprintf(stderr, "%s:%d: %s\n  gave %d (%s)\n  expected %d (%s)\n", file, line, call,
            (int)actual, orv_error_text(actual), (int)expected, orv_error_text(expected));
}

int c_test_failures(void) {
    return failures;
}

/* The limit counts nominal 5 ms sleeps, not clock time. With a limit of 10 the condition is tested
   at 0, 5 and 10, then once more for the returned value; a limit of 0 still tests it. */
int wait_for(int (*condition)(void* user), void* user, int32_t limit_ms) {
    int32_t waited = 0;
    while (!condition(user)) {
        if (waited >= limit_ms) return condition(user);
        sim_sleep_ms(5);
        waited += 5;
    }
    return 1;
}

/* The controller must start first, because its net id and port are needed for the route, and the
   route is added before the address that uses it. */
int connect_controller(const char* version, int32_t with_models) {
    uint8_t net_id[6];
    if (sim_start(version, with_models) != 0) return 1;
    sim_net_id(net_id);
    if (orv_add_route(net_id, "127.0.0.1", sim_port()) != ORV_OK) return 1;
    if (orv_set_address(net_id) != ORV_OK) return 1;
    return orv_wait_until_connected(5000) == ORV_OK ? 0 : 1;
}

size_t command_writes(void) {
    static const char* const symbols[] = {AXIS_COMMAND,      GROUP_COMMAND,   STAGE_COMMAND,
                                          ALIGNMENT_COMMAND, ADJUST_COMMAND,  SCAN_COMMAND,
                                          ANALOG_COMMAND,    DIGITAL_COMMAND, POWER_METER_COMMAND};
    size_t total = 0;
    size_t i;
    for (i = 0; i < sizeof symbols / sizeof symbols[0]; ++i) total += sim_write_count(symbols[i]);
    return total;
}

uint16_t field_u16(const uint8_t* bytes, size_t offset) {
    /* The second byte is the high one: 0x10 followed by 0x27 gives 0x2710, which is 10000. */
    return (uint16_t)(bytes[offset] | (bytes[offset + 1] << 8));
}

double field_f64(const uint8_t* bytes, size_t offset) {
    double value;
    /* the test hosts are little-endian, like the controller */
    memcpy(&value, bytes + offset, sizeof value);
    return value;
}

int main(int argc, char** argv) {
    size_t i;
    if (argc != 2) {
        fprintf(stderr, "usage: %s CASE\n", argv[0]);
        return 2;
    }
    for (i = 0; i < c_test_case_count; ++i) {
        if (strcmp(c_test_cases[i].name, argv[1]) == 0) {
            c_test_cases[i].run();
            /* Stops the controller after failed checks too, and before main returns, so it is gone
               before static objects are destroyed. */
            sim_stop();
            if (c_test_failures() == 0) printf("%s passed\n", argv[1]);
            return c_test_failures() == 0 ? 0 : 1;
        }
    }
    fprintf(stderr, "no case %s\n", argv[1]);
    return 2;
}
