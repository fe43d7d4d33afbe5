#ifndef ORVMOTION_EXAMPLE_CONNECTION_H
#define ORVMOTION_EXAMPLE_CONNECTION_H

/* Shared by the C examples: connect to the controller named on the command line,
 *   example NET-ID HOST[:PORT] ...
 * and pause between polls. Plain C99 with the platform's sleep. */

#if !defined(_WIN32) && !defined(_POSIX_C_SOURCE)
#define _POSIX_C_SOURCE 199309L
#endif

#include <orvmotion/orvmotion_c.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <time.h>
#endif

static void example_pause_ms(int milliseconds) {
#if defined(_WIN32)
    Sleep((DWORD)milliseconds);
#else
    struct timespec pause;
    pause.tv_sec = milliseconds / 1000;
    pause.tv_nsec = (long)(milliseconds % 1000) * 1000000L;
    nanosleep(&pause, NULL);
#endif
}

/* Prints a failed call with the library's text for its code; gives the code. */
static int32_t example_report(const char* what, int32_t code) {
    if (code != ORV_OK) fprintf(stderr, "%s: %s\n", what, orv_error_text(code));
    return code;
}

/* Adds the route HOST[:PORT] for NET-ID, sets the address and waits for the connection. */
static int example_connect(const char* net_id_text, const char* route) {
    unsigned int b[6];
    uint8_t net_id[6];
    char host[256];
    unsigned int port = 48898;
    const char* colon = strrchr(route, ':');
    size_t host_length = colon ? (size_t)(colon - route) : strlen(route);
    int i;
    if (sscanf(net_id_text, "%u.%u.%u.%u.%u.%u", &b[0], &b[1], &b[2], &b[3], &b[4], &b[5]) != 6) {
        fprintf(stderr, "'%s' is not an AMS Net ID (A.B.C.D.E.F)\n", net_id_text);
        return 0;
    }
    for (i = 0; i < 6; ++i) net_id[i] = (uint8_t)b[i];
    if (colon) port = (unsigned int)strtoul(colon + 1, NULL, 10);
    if (host_length >= sizeof host) return 0;
    memcpy(host, route, host_length);
    host[host_length] = '\0';
    if (example_report("route", orv_add_route(net_id, host, (uint16_t)port)) != ORV_OK) return 0;
    if (example_report("address", orv_set_address(net_id)) != ORV_OK) return 0;
    return example_report("connect", orv_wait_until_connected(7000)) == ORV_OK;
}

/* Turns the axis's servo on and waits (up to 5 s) until it shows. */
static int example_servo_on(uint32_t axis) {
    int i;
    if (example_report("servo on", orv_axis_servo_on(axis)) != ORV_OK) return 0;
    for (i = 0; i < 500; ++i) {
        uint32_t flags = 0;
        if (orv_axis_flags(axis, &flags) == ORV_OK && (flags & ORV_AXIS_SERVO_ON)) return 1;
        example_pause_ms(10);
    }
    fprintf(stderr, "the servo of axis %u did not come on\n", (unsigned)axis);
    return 0;
}

#endif
