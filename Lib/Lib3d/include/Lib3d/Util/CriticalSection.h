// The lock around the shared results of parallel work; recursive for one thread, as a Windows critical section.
#pragma once

#include <mutex>

namespace UTIL {

// Used as a base by the classes that collect results from parallel loops (and by caches shared between
// threads). It must not be held by any thread when its owner is destroyed.
class CriticalSection {
 public:
  CriticalSection() = default;
  virtual ~CriticalSection() = default;
  CriticalSection(const CriticalSection&) = delete;
  CriticalSection& operator=(const CriticalSection&) = delete;

  // Enters the section, waiting while another thread holds it; a thread that holds it may enter again.
  void Lock() { m_cs.lock(); }
  // Leaves the section once for every Lock.
  void Unlock() { m_cs.unlock(); }

  // Holds the section for its own lifetime, so that every exit (an exception included) leaves it.
  class Guard {
   public:
    explicit Guard(CriticalSection& cs) : m_cs(cs) { m_cs.Lock(); }
    ~Guard() { m_cs.Unlock(); }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

   private:
    CriticalSection& m_cs;
  };

 private:
  std::recursive_mutex m_cs;
};

}  // namespace UTIL
