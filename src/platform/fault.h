// The test hook of the Win32 subset: the k-th allocation, object creation
// or file operation from the moment a test arms it fails as if the system
// had refused it. Disarmed, as in every program but the tests, each point
// costs one atomic load.
#pragma once

namespace qmplatform {

// True when this point is the one that is to fail. what names the point,
// for the test's report; it must be a string literal.
bool FaultHere(const char *what);

// True while a test has the file calls take every file system for one
// without unnamed files.
bool UnnamedFilesRefused();

}  // namespace qmplatform
