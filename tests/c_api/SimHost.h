#ifndef ORVMOTION_TESTS_SIM_HOST_H
#define ORVMOTION_TESTS_SIM_HOST_H

/* The virtual controller for the tests of the C interface and of the bindings over it: one
 * controller in the test's process on a free loopback port, started, changed and inspected
 * through plain C calls (C tests include this, .NET tests call it by P/Invoke). */

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#define SIM_HOST_API __declspec(dllexport)
#else
#define SIM_HOST_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Starts the controller of `version` ("1.3.11" for NULL), with the moving models when
 * `with_models` is non-zero (else its state changes only by the calls below), and its UDP
 * service, which accepts add-route requests of user "Administrator" with SIM_ROUTE_PASSWORD.
 * 0 on success. */
#define SIM_ROUTE_PASSWORD "c-api-test"
SIM_HOST_API int32_t sim_start(const char* version, int32_t with_models);
SIM_HOST_API void sim_stop(void);
SIM_HOST_API uint16_t sim_port(void);
SIM_HOST_API uint16_t sim_udp_port(void);
/* The controller's 6-byte Net ID. */
SIM_HOST_API void sim_net_id(uint8_t* net_id);
/* Drops every connection and refuses new ones. */
SIM_HOST_API void sim_go_offline(void);
/* Servo on for every axis, as the motion model would report it. */
SIM_HOST_API void sim_servo_on_all(void);
/* Where the light couples best (stage X, Y, Z on axes 1 to 3). */
SIM_HOST_API void sim_set_optimum(double x, double y, double z);
SIM_HOST_API double sim_axis_position(uint32_t axis);
/* C99 has no sleep of its own. */
SIM_HOST_API void sim_sleep_ms(int32_t milliseconds);

/* Requests of every kind the controller received so far. */
SIM_HOST_API size_t sim_request_count(void);
/* Writes to the declared symbol `name`. */
SIM_HOST_API size_t sim_write_count(const char* name);
/* Copies the bytes of the latest write to `name` (at most `capacity`); gives its length, 0
 * when there was none. */
SIM_HOST_API size_t sim_last_write(const char* name, uint8_t* bytes, size_t capacity);

/* Recordings of unit 1: `kind` 0 to 5 the alignment kinds, 6 to 8 angle adjustment, 9 scan. */
SIM_HOST_API size_t sim_recording_points(int32_t kind);
/* The five values of point `index`; 0 on success. */
SIM_HOST_API int32_t sim_recording_point(int32_t kind, size_t index, double* values);
/* Replaces the recording of `kind` for unit 1 with `points` points whose value j of point i
 * is i * 10 + j, header values 1 to 5. */
SIM_HOST_API void sim_set_recording(int32_t kind, size_t points);

#ifdef __cplusplus
}
#endif

#endif
