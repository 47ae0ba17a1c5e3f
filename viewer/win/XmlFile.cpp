#include "viewer/win/XmlFile.h"

#include <windows.h>

#include <utility>

#include "viewer/core/SourceTextRead.h"
#include "viewer/core/XmlLoad.h"
#include "viewer/win/WideString.h"

namespace quorin {
namespace {

// Largest single ReadFile/WriteFile request; files beyond it are moved in several calls.
constexpr DWORD kMaxTransfer = 1u << 30;

class UniqueFile {
 public:
  explicit UniqueFile(HANDLE handle) : handle_(handle) {}
  ~UniqueFile() { Close(); }
  UniqueFile(const UniqueFile&) = delete;
  UniqueFile& operator=(const UniqueFile&) = delete;

  explicit operator bool() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }
  void Close() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE handle_;
};

class UniqueFind {
 public:
  explicit UniqueFind(HANDLE handle) : handle_(handle) {}
  ~UniqueFind() {
    if (handle_ != INVALID_HANDLE_VALUE) FindClose(handle_);
  }
  UniqueFind(const UniqueFind&) = delete;
  UniqueFind& operator=(const UniqueFind&) = delete;
  explicit operator bool() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

// A temporary file that is deleted when it goes out of scope, unless it was kept.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::u16string name) : name_(std::move(name)) {}
  ~TemporaryFile() {
    if (!kept_) DeleteFileW(AsWide(name_));
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  const std::u16string& name() const { return name_; }
  void Keep() { kept_ = true; }

 private:
  std::u16string name_;
  bool kept_ = false;
};

// Opens the file so that other programs may hold it open, even for writing, while it is read.
HANDLE OpenForReading(const std::u16string& fileName) {
  return CreateFileW(AsWide(fileName), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The open file's size, when it is within the limit and fits in memory at all.
bool SizeWithinLimit(HANDLE file, std::int64_t sizeLimit, std::size_t& size) {
  LARGE_INTEGER fileSize;
  if (!GetFileSizeEx(file, &fileSize)) return false;
  if (sizeLimit > 0 && fileSize.QuadPart > sizeLimit) return false;
  if (fileSize.QuadPart < 0 || static_cast<unsigned long long>(fileSize.QuadPart) > std::string().max_size()) {
    return false;
  }
  size = static_cast<std::size_t>(fileSize.QuadPart);
  return true;
}

// One read of at most `most` bytes: how many came, 0 on a failure or at the end.
std::size_t ReadSome(HANDLE file, char* into, std::size_t most) {
  const DWORD request = most < kMaxTransfer ? static_cast<DWORD>(most) : kMaxTransfer;
  DWORD got = 0;
  return ReadFile(file, into, request, &got, nullptr) ? got : 0;
}

// Reads exactly `count` bytes; fewer is a failure.
bool ReadExactly(HANDLE file, char* into, std::size_t count) {
  for (std::size_t done = 0; done < count;) {
    const std::size_t got = ReadSome(file, into + done, count - done);
    if (got == 0) return false;
    done += got;
  }
  return true;
}

bool ReadWholeFile(HANDLE file, std::size_t size, std::string& bytes) {
  std::string content(size, '\0');
  if (!ReadExactly(file, content.data(), size)) return false;
  bytes = std::move(content);
  return true;
}

// The open file's bytes, read from where its pointer is: the start, for a file just opened.
class FileBytes final : public SourceBytes {
 public:
  explicit FileBytes(HANDLE file) : file_(file) {}
  std::size_t Read(char* into, std::size_t most) override { return ReadSome(file_, into, most); }
  bool Rewind() override {
    LARGE_INTEGER start{};
    return SetFilePointerEx(file_, start, nullptr, FILE_BEGIN) != 0;
  }

 private:
  HANDLE file_;
};

bool WriteAll(HANDLE file, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const std::size_t rest = bytes.size() - done;
    const DWORD request = rest < kMaxTransfer ? static_cast<DWORD>(rest) : kMaxTransfer;
    DWORD written = 0;
    if (!WriteFile(file, bytes.data() + done, request, &written, nullptr) || written != request) return false;
    done += written;
  }
  return true;
}

// Writes and flushes the bytes to the (existing, empty) temporary file, holding it unshared meanwhile.
bool WriteTemporaryFile(const std::u16string& name, const std::string& bytes) {
  UniqueFile file(CreateFileW(AsWide(name), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr));
  if (!file) return false;
  return WriteAll(file.get(), bytes) && FlushFileBuffers(file.get());
}

// The folder part of the name with its trailing separator, or the current directory.
std::u16string FolderOf(const std::u16string& fileName) {
  const std::size_t separator = fileName.find_last_of(u"\\/:");
  if (separator != std::u16string::npos) return fileName.substr(0, separator + 1);
  const DWORD length = GetCurrentDirectoryW(0, nullptr);
  if (length == 0) return std::u16string();
  std::u16string folder(length, u'\0');
  const DWORD written = GetCurrentDirectoryW(length, AsWide(folder.data()));
  folder.resize(written < length ? written : 0);
  return folder;
}

bool FileIsGone(const std::u16string& fileName) {
  if (GetFileAttributesW(AsWide(fileName)) != INVALID_FILE_ATTRIBUTES) return false;
  const DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

}  // namespace

bool LoadXmlDocument(const std::u16string& fileName, std::int64_t sizeLimit,
                     std::unique_ptr<xml::Document>& doc, TXmlEncodingInfo& info, std::string* text) {
  info = TXmlEncodingInfo{};
  doc.reset();
  try {
    std::string bytes;
    {
      UniqueFile file(OpenForReading(fileName));
      std::size_t size = 0;
      if (!file || !SizeWithinLimit(file.get(), sizeLimit, size) || !ReadWholeFile(file.get(), size, bytes)) {
        return false;
      }
    }
    return ParseXmlFileBytes(std::move(bytes), info, doc, text);
  } catch (...) {
    doc.reset();
    return false;
  }
}

bool LoadSourceText(const std::u16string& fileName, std::int64_t sizeLimit, const TXmlEncodingInfo& saveAs,
                    std::u16string& text, bool& encodesBackExactly) {
  text.clear();
  encodesBackExactly = false;
  try {
    UniqueFile file(OpenForReading(fileName));
    std::size_t size = 0;
    if (!file || !SizeWithinLimit(file.get(), sizeLimit, size)) return false;
    FileBytes bytes(file.get());
    if (ReadSourceTextInPieces(bytes, size, saveAs, text, encodesBackExactly)) return true;
  } catch (...) {
  }
  text.clear();
  encodesBackExactly = false;
  return false;
}

bool LoadSourceText(const std::u16string& fileName, std::int64_t sizeLimit, std::u16string& text) {
  bool encodesBackExactly = false;
  TXmlEncodingInfo saveAs;
  return LoadSourceText(fileName, sizeLimit, saveAs, text, encodesBackExactly);
}

bool SaveTextToFile(const std::u16string& fileName, const std::u16string& text, const TXmlEncodingInfo& info) {
  try {
    std::string bytes;
    if (!EncodeTextForSave(text, info, bytes)) return false;

    wchar_t tempName[MAX_PATH] = {};
    if (GetTempFileNameW(AsWide(FolderOf(fileName)), L"qrn", 0, tempName) == 0) return false;
    TemporaryFile temp(FromWide(tempName));

    if (!WriteTemporaryFile(temp.name(), bytes)) return false;
    {
      std::unique_ptr<xml::Document> check;
      TXmlEncodingInfo checkInfo;
      if (!LoadXmlDocument(temp.name(), 0, check, checkInfo)) return false;
    }

    if (!ReplaceFileW(AsWide(fileName), AsWide(temp.name()), nullptr, REPLACEFILE_WRITE_THROUGH, nullptr,
                      nullptr) &&
        !MoveFileExW(AsWide(temp.name()), AsWide(fileName), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      // A failed ReplaceFileW may already have removed the file; then the temporary file holds the
      // only copy of the content and must stay.
      if (FileIsGone(fileName)) temp.Keep();
      return false;
    }
    temp.Keep();  // it has become the file
    return true;
  } catch (...) {
    return false;
  }
}

std::int64_t GetFileSize64(const std::u16string& fileName) {
  WIN32_FIND_DATAW found;
  UniqueFind search(FindFirstFileW(AsWide(fileName), &found));
  if (!search) return -1;
  return (static_cast<std::int64_t>(found.nFileSizeHigh) << 32) + found.nFileSizeLow;
}

}  // namespace quorin
