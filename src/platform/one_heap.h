#pragma once

namespace tl {

// glibc gives each thread that allocates a heap of its own, and what is freed there stays
// written below its trim threshold (8 MB once 4 MB pictures have been freed): the threads that
// decode a screen's pictures and load the scene, and the driver's, left 14 MB and more behind.
// Called first thing in main, before any thread starts, it keeps the process to one heap. A
// picture makes a few allocations under its lock, and frame times do not move.
void UseOneHeap();

}  // namespace tl
