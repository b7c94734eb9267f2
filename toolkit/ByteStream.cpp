#include "ByteStream.h"

#include <algorithm>
#include <cstring>

#include "FileAccess.h"

namespace tarnvik {

void TkByteStream::Write(const void* data, qint64 n) {
    if (n <= 0) return;
    if (position_ + n > data_.size()) data_.resize(position_ + n, '\0');
    std::memcpy(data_.data() + position_, data, static_cast<size_t>(n));
    position_ += n;
}

qint64 TkByteStream::Read(void* data, qint64 n) {
    const qint64 available = std::max<qint64>(0, data_.size() - position_);
    const qint64 count = std::clamp<qint64>(n, 0, available);
    if (count > 0) std::memcpy(data, data_.constData() + position_, static_cast<size_t>(count));
    position_ += count;
    return count;
}

void TkByteStream::Clear() {
    data_.clear();
    position_ = 0;
}

void TkByteStream::LoadFromFile(const QString& path, qint64 limit) {
    data_ = ReadFileBytes(path, limit);
    position_ = 0;
}

void TkByteStream::SaveToFile(const QString& path) const { SaveFileBytes(path, data_, TLinkPolicy::Refuse); }

}  // namespace tarnvik
