#include "trip/fileattributes.h"

#include <QByteArrayList>

#include <acl/libacl.h>
#include <cerrno>
#include <optional>
#include <sys/acl.h>
#include <sys/xattr.h>

namespace FileAttributes {

namespace {

class Acl
{
public:
    explicit Acl(acl_t acl)
        : m_acl(acl)
    {
    }
    ~Acl()
    {
        if (m_acl)
            acl_free(m_acl);
    }
    Acl(const Acl &) = delete;
    Acl &operator=(const Acl &) = delete;

    acl_t get() const { return m_acl; }

private:
    acl_t m_acl;
};

bool copyAcl(const QByteArray &from, int to)
{
    const Acl acl(acl_get_file(from.constData(), ACL_TYPE_ACCESS));
    if (!acl.get())
        return errno == EOPNOTSUPP;
    if (acl_set_fd(to, acl.get()) == 0)
        return true;
    // A file system without ACLs keeps the permission bits alone, and the
    // copy has those already.
    return errno == EOPNOTSUPP && acl_equiv_mode(acl.get(), nullptr) == 0;
}

// The ACL travels as an ACL, not as the attribute that stores it.
bool storesAcl(const QByteArray &name)
{
    return name == "system.posix_acl_access" || name == "system.posix_acl_default";
}

// The names of the attributes that `list` (a listxattr of one file) reports,
// or nothing when they cannot be read. The list may grow between the two
// calls; it is then read again.
template <typename List>
std::optional<QByteArrayList> attributeNames(List list)
{
    for (;;) {
        const ssize_t size = list(nullptr, 0);
        if (size < 0)
            return errno == EOPNOTSUPP ? std::optional(QByteArrayList()) : std::nullopt;
        QByteArray buffer(size, '\0');
        const ssize_t got = list(buffer.data(), size_t(size));
        if (got < 0 && errno == ERANGE)
            continue;
        if (got < 0)
            return std::nullopt;
        buffer.truncate(got);
        QByteArrayList names;
        for (const QByteArray &name : buffer.split('\0'))
            if (!name.isEmpty() && !storesAcl(name))
                names.append(name);
        return names;
    }
}

bool copyAttribute(const QByteArray &from, const QByteArray &name, int to)
{
    for (;;) {
        const ssize_t size = ::lgetxattr(from.constData(), name.constData(), nullptr, 0);
        if (size < 0)
            return false;
        QByteArray value(size, '\0');
        const ssize_t got
            = ::lgetxattr(from.constData(), name.constData(), value.data(), size_t(size));
        if (got < 0 && errno == ERANGE)
            continue;
        return got >= 0
            && ::fsetxattr(to, name.constData(), value.constData(), size_t(got), 0) == 0;
    }
}

bool copyAttributes(const QByteArray &from, int to)
{
    const std::optional<QByteArrayList> wanted = attributeNames(
        [&](char *names, size_t size) { return ::llistxattr(from.constData(), names, size); });
    const std::optional<QByteArrayList> present
        = attributeNames([&](char *names, size_t size) { return ::flistxattr(to, names, size); });
    if (!wanted || !present)
        return false;
    for (const QByteArray &name : *present)
        if (!wanted->contains(name) && ::fremovexattr(to, name.constData()) != 0)
            return false;
    for (const QByteArray &name : *wanted)
        if (!copyAttribute(from, name, to))
            return false;
    return true;
}

} // namespace

bool copy(const QByteArray &from, int to)
{
    return copyAcl(from, to) && copyAttributes(from, to);
}

} // namespace FileAttributes
