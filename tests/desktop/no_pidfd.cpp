// no_pidfd COMMAND [ARG...]: runs the command where process descriptors do
// not exist, as on a kernel before 5.3 or under a sandbox that refuses them:
// a seccomp filter makes pidfd_open fail with ENOSYS. The filter holds for the
// command and everything it starts.

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#if defined(__x86_64__)
constexpr unsigned this_arch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned this_arch = AUDIT_ARCH_AARCH64;
#else
#error "no audit architecture known for this machine"
#endif

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: no_pidfd COMMAND [ARG...]\n");
    return 2;
  }
  // A call of another architecture's numbering (a 32-bit program) names
  // another call by the same number: only this one's is refused.
  sock_filter code[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, this_arch, 0, 3),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_pidfd_open, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (ENOSYS & SECCOMP_RET_DATA)),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  sock_fprog filter{static_cast<unsigned short>(sizeof code / sizeof code[0]), code};
  // Without privileges, a filter is allowed only to a process that can gain none.
  if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
      ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &filter) != 0) {
    std::fprintf(stderr, "no_pidfd: cannot install the filter: %s\n", std::strerror(errno));
    return 125;
  }
  // A test that believes it runs without descriptors must not pass by mistake.
  if (::syscall(SYS_pidfd_open, ::getpid(), 0) >= 0 || errno != ENOSYS) {
    std::fprintf(stderr, "no_pidfd: pidfd_open is not refused\n");
    return 125;
  }
  ::execvp(argv[1], argv + 1);
  std::fprintf(stderr, "no_pidfd: %s: %s\n", argv[1], std::strerror(errno));
  return 127;
}
