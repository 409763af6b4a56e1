#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace velmoran {

// Overwrites memory in a way the optimiser cannot drop.
void secureZero(void* data, std::size_t size);

// Overwrites a string's characters (its whole capacity) before emptying it.
void wipeString(std::string& s);

// A fixed-size heap buffer that is overwritten with zero bytes when it goes away.
// Job buffers that held plaintext or keystream use it.
class SecureBuffer {
public:
    explicit SecureBuffer(std::size_t size) : size_(size), data_(new std::uint8_t[size]()) {}
    ~SecureBuffer() { wipe(); }
    SecureBuffer(const SecureBuffer&) = delete;
    SecureBuffer& operator=(const SecureBuffer&) = delete;

    std::uint8_t* data() { return data_.get(); }
    const std::uint8_t* data() const { return data_.get(); }
    std::size_t size() const { return size_; }
    std::uint8_t& operator[](std::size_t i) { return data_[i]; }
    std::uint8_t operator[](std::size_t i) const { return data_[i]; }
    void wipe() { secureZero(data_.get(), size_); }

private:
    std::size_t size_;
    std::unique_ptr<std::uint8_t[]> data_;
};

// Wipes the string it guards when the scope ends, whichever way it ends.
class StringWiper {
public:
    explicit StringWiper(std::string& s) : s_(s) {}
    ~StringWiper() { wipeString(s_); }
    StringWiper(const StringWiper&) = delete;
    StringWiper& operator=(const StringWiper&) = delete;

private:
    std::string& s_;
};

} // namespace velmoran
