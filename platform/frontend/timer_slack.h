// SPDX-License-Identifier: MIT
// The kernel lets a sleeping thread's timer run late by the thread's slack, 50 µs unless told
// otherwise: half a tick's period at --time-scale 100000, and every wait would end that late. The
// thread that waits for the program's ticks asks for none.
#pragma once

namespace veltrane::frontend {

// Once for the calling thread; later calls cost nothing.
void AskForNoTimerSlack();

}  // namespace veltrane::frontend
