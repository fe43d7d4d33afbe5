/* The C library loaded at run time and called through the function pointers found by name,
 * without its header's declarations or its import library: a servo on reaches the controller.
 * Unloaded at the end as LabVIEW and MATLAB unload it, the library (whose link threads run)
 * stays mapped and the process ends normally. */

#include <stdio.h>
#include <string.h>

#include "Loader.h"
#include "SimHost.h"

typedef int32_t (*abi_version_call)(void);
typedef int32_t (*net_id_call)(const uint8_t* net_id);
typedef int32_t (*route_call)(const uint8_t* net_id, const char* host, uint16_t port);
typedef int32_t (*wait_call)(int32_t timeout_ms);
typedef int32_t (*axis_call)(uint32_t axis);
typedef const char* (*text_call)(int32_t code);

#define AXIS_COMMAND "Main.machine.axisCompCommand"

/* Object pointers to function pointers, as every loader hands them out. */
static void* find(void* library, const char* name) {
    void* found = loader_find(library, name);
    if (found == NULL) fprintf(stderr, "no %s in the library\n", name);
    return found;
}

int main(int argc, char** argv) {
    void* library;
    abi_version_call abi_version;
    route_call add_route;
    net_id_call set_address;
    wait_call wait_until_connected;
    axis_call servo_on;
    text_call error_text;
    uint8_t net_id[6];
    size_t before;
    int failed = 0;
    if (argc != 2) return 2;
    library = loader_open(argv[1]);
    if (library == NULL) {
        fprintf(stderr, "cannot load %s\n", argv[1]);
        return 1;
    }
    *(void**)&abi_version = find(library, "orv_abi_version");
    *(void**)&add_route = find(library, "orv_add_route");
    *(void**)&set_address = find(library, "orv_set_address");
    *(void**)&wait_until_connected = find(library, "orv_wait_until_connected");
    *(void**)&servo_on = find(library, "orv_axis_servo_on");
    *(void**)&error_text = find(library, "orv_error_text");
    if (!abi_version || !add_route || !set_address || !wait_until_connected || !servo_on ||
        !error_text) {
        return 1;
    }
    if (abi_version() != 1) failed = 1;
    if (strncmp(error_text(-4), "ORV_E_OUT_OF_RANGE", 18) != 0) failed = 1;
    if (sim_start(NULL, 0) != 0) return 1;
    sim_net_id(net_id);
    if (add_route(net_id, "127.0.0.1", sim_port()) != 0 || set_address(net_id) != 0 ||
        wait_until_connected(5000) != 0) {
        fprintf(stderr, "the loaded library did not connect\n");
        failed = 1;
    }
    before = sim_write_count(AXIS_COMMAND);
    if (servo_on(1) != 0 || sim_write_count(AXIS_COMMAND) != before + 1) {
        fprintf(stderr, "the servo on did not reach the controller\n");
        failed = 1;
    }
    if (servo_on(0) != -4 || sim_write_count(AXIS_COMMAND) != before + 1) {
        fprintf(stderr, "axis 0 was not refused\n");
        failed = 1;
    }
    sim_stop();
    loader_close(library);
    if (!failed) printf("the loaded library passed\n");
    return failed;
}
