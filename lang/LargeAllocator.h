// An allocator for the few arrays that grow with the file: loaded bodies, rows,
// index slots, the written image. Arrays of 2 MiB and more come straight from the kernel
// with transparent huge pages requested, because a million-row table would
// otherwise spend much of its load time in page faults; smaller ones come
// from the ordinary heap.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <sys/mman.h>
#include <utility>

template <typename T> class LargeAllocator
{
public:
    using value_type = T;

    LargeAllocator() = default;
    template <typename U> LargeAllocator(const LargeAllocator<U>&) noexcept {}

    T* allocate(std::size_t count)
    {
        const std::size_t bytes = count * sizeof(T);
        if (bytes < LargeSize)
            return std::allocator<T>().allocate(count);
        void* memory =
            ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            throw std::bad_alloc();
        ::madvise(memory, bytes, MADV_HUGEPAGE); // a hint; without it, ordinary pages
        return static_cast<T*>(memory);
    }

    void deallocate(T* pointer, std::size_t count) noexcept
    {
        const std::size_t bytes = count * sizeof(T);
        if (bytes < LargeSize)
            std::allocator<T>().deallocate(pointer, count);
        else
            ::munmap(pointer, bytes);
    }

    template <typename U> bool operator==(const LargeAllocator<U>&) const noexcept { return true; }

private:
    static constexpr std::size_t LargeSize = 2 * 1024 * 1024;
};

// The same, but a resize leaves the new elements default-initialised: a loaded
// body is overwritten by the read at once, so zero-filling it first would only
// touch every page twice.
template <typename T> class UninitializedLargeAllocator : public LargeAllocator<T>
{
public:
    template <typename U> struct rebind
    {
        using other = UninitializedLargeAllocator<U>;
    };

    UninitializedLargeAllocator() = default;
    template <typename U>
    UninitializedLargeAllocator(const UninitializedLargeAllocator<U>&) noexcept
    {}

    template <typename U> void construct(U* pointer) { ::new (static_cast<void*>(pointer)) U; }
    template <typename U, typename... Args> void construct(U* pointer, Args&&... args)
    {
        ::new (static_cast<void*>(pointer)) U(std::forward<Args>(args)...);
    }
};
