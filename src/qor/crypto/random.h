#pragma once

#include "qor/base/types.h"

/// The process-wide random source, fit for keys and nonces as well as for game play.
/// It seeds itself from the system on first use. Main thread only.
namespace Qor::Random {

void initialize();
/// Starts a sequence that can be repeated, and is therefore no good for secrets. For tests.
void initialize(const void* seed, U32 length);

/// The generator's state, for the key routines of the cryptography library.
void* getGeneratorState();

void addEntropy(const void* data, U32 length);

void read(void* buffer, U32 length);
U32 readU32();

/// From min to max, both included.
S32 readI(S32 min, S32 max);

/// From 0 to 1, both included.
F32 readF();

bool readB();

}  // namespace Qor::Random
