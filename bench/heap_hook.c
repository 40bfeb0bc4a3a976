/* The process's heap use, counted where every allocation passes: malloc and
 * its relatives, which operator new, FreeType, fontconfig and zint call too.
 * The counting functions wrap glibc's own allocator (its __libc_ entry
 * points) and stand in for it in the whole process, shared libraries
 * included. Built only with glibc and without the sanitizers, whose
 * allocators take the same names. */
#include "heap.h"

#include <errno.h>
#include <malloc.h>
#include <stddef.h>

extern void *__libc_malloc(size_t size);
extern void *__libc_calloc(size_t count, size_t size);
extern void *__libc_realloc(void *block, size_t size);
extern void *__libc_memalign(size_t alignment, size_t size);
extern void __libc_free(void *block);

static long long allocations;
static long long requestedBytes;
static long long liveBytes;
static long long peakBytes;

static void Added(void *block, size_t requested) {
    long long live;
    if (block == NULL) return;
    __atomic_add_fetch(&allocations, 1, __ATOMIC_RELAXED);
    __atomic_add_fetch(&requestedBytes, (long long)requested, __ATOMIC_RELAXED);
    live = __atomic_add_fetch(&liveBytes, (long long)malloc_usable_size(block), __ATOMIC_RELAXED);
    /* A lost race only understates a peak by one block of another thread;
     * the benchmarks allocate on one thread. */
    if (live > __atomic_load_n(&peakBytes, __ATOMIC_RELAXED))
        __atomic_store_n(&peakBytes, live, __ATOMIC_RELAXED);
}

static void Removed(void *block) {
    if (block == NULL) return;
    __atomic_sub_fetch(&liveBytes, (long long)malloc_usable_size(block), __ATOMIC_RELAXED);
}

void *malloc(size_t size) {
    void *block = __libc_malloc(size);
    Added(block, size);
    return block;
}

void *calloc(size_t count, size_t size) {
    void *block = __libc_calloc(count, size);
    Added(block, count * size);
    return block;
}

void *realloc(void *block, size_t size) {
    const long long before = block != NULL ? (long long)malloc_usable_size(block) : 0;
    void *moved = __libc_realloc(block, size);
    /* A failed realloc leaves the old block as it was; realloc to size 0
     * frees it. */
    if (moved == NULL && size != 0) return NULL;
    __atomic_sub_fetch(&liveBytes, before, __ATOMIC_RELAXED);
    Added(moved, size);
    return moved;
}

void free(void *block) {
    Removed(block);
    __libc_free(block);
}

void *memalign(size_t alignment, size_t size) {
    void *block = __libc_memalign(alignment, size);
    Added(block, size);
    return block;
}

void *aligned_alloc(size_t alignment, size_t size) { return memalign(alignment, size); }

int posix_memalign(void **out, size_t alignment, size_t size) {
    void *block = memalign(alignment, size);
    if (block == NULL) return ENOMEM;
    *out = block;
    return 0;
}

int QmHeapCounting(void) { return 1; }

QmHeapUse QmHeapNow(void) {
    QmHeapUse use;
    use.allocations = __atomic_load_n(&allocations, __ATOMIC_RELAXED);
    use.bytes = __atomic_load_n(&requestedBytes, __ATOMIC_RELAXED);
    use.liveBytes = __atomic_load_n(&liveBytes, __ATOMIC_RELAXED);
    use.peakBytes = __atomic_load_n(&peakBytes, __ATOMIC_RELAXED);
    return use;
}

void QmHeapResetPeak(void) {
    __atomic_store_n(&peakBytes, __atomic_load_n(&liveBytes, __ATOMIC_RELAXED), __ATOMIC_RELAXED);
}
