// Independent jobs of one read, shared out to threads.
#pragma once

namespace ecc200 {

// Runs job(index, user) once for every index 0 .. count - 1 on up to threads
// threads (at least the calling one), each thread taking the next index in
// turn. The first exception a job throws stops the threads from taking more
// and reaches the caller once all have stopped.
void runJobs(int threads, int count, void (*job)(int index, void* user), void* user);

}  // namespace ecc200
