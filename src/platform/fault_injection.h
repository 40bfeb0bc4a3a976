// For tests only: arming the subset's fault points and emptying its face
// cache, so that a test can walk every point of a call and replay the first
// call of a process.
#pragma once

namespace qmplatform {

// From now on the k-th fault point fails (k >= 1); 0 disarms. Counting
// starts afresh at each call.
void FailAt(long k);
// The fault points passed since the last FailAt, and the name of the one
// that failed (null when none did).
long FaultPointsPassed();
const char *FailedPoint();

// From now on (true) the file calls take every file system for one without
// files that have no name, as some are; false gives them back.
void RefuseUnnamedFiles(bool refuse);

// Drops every face the text services hold, as if the process had just
// started; and how many faces they hold.
void ForgetFaces();
int HeldFaces();

// How many times this process has read fontconfig's configuration to
// choose a face.
long FontconfigConfigurations();

}  // namespace qmplatform
