/* Every case of the C tests by name; tests/c_api/CMakeLists.txt registers the same names. */

#include "CTestCases.h"

/* These prototypes are written by hand instead of coming from a header, so the compiler cannot
   compare them with the definitions. Each body must keep the void(void) shape that the table's run
   pointer calls. */
void case_link(void);
void case_axis(void);
void case_group_and_stage(void);
void case_wait_cancelled(void);
void case_lost_controller(void);
void case_flat_search(void);
void case_refused_parameters(void);
void case_adjust_and_scan(void);
void case_recording_cancelled(void);
void case_io_and_power_meters(void);
void case_discovery(void);
void case_bad_inputs(void);
void case_unconnected(void);
void case_old_controller(void);
void case_no_more_units(void);
void case_error_texts(void);
void case_versions_and_buffers(void);
void case_layout(void);

/* The runner takes the first entry whose name equals its argument, so names must stay unique. A
   new case needs a prototype above and a row here. */
const c_test_case c_test_cases[] = {
    {"link", case_link},
    {"axis", case_axis},
    {"group_and_stage", case_group_and_stage},
    {"wait_cancelled", case_wait_cancelled},
    {"lost_controller", case_lost_controller},
    {"flat_search", case_flat_search},
    {"refused_parameters", case_refused_parameters},
    {"adjust_and_scan", case_adjust_and_scan},
    {"recording_cancelled", case_recording_cancelled},
    {"io_and_power_meters", case_io_and_power_meters},
    {"discovery", case_discovery},
    {"bad_inputs", case_bad_inputs},
    {"unconnected", case_unconnected},
    {"old_controller", case_old_controller},
    {"no_more_units", case_no_more_units},
    {"error_texts", case_error_texts},
    {"versions_and_buffers", case_versions_and_buffers},
    {"layout", case_layout},
};

/* Computed here because the header declares the array without a size, where sizeof cannot be
   applied to it. */
const size_t c_test_case_count = sizeof c_test_cases / sizeof c_test_cases[0];
