/*
 * Builds a setup file in memory, padding it with four bytes that the checksum then takes over.
 */
#include "support/setup_file_fixture.h"

#include "support/file_fixtures.h"

namespace velmora::test {

QByteArray setupFileBytes(const setup::CarSetup& setup)
{
    QByteArray header(32, '\x11');
    header.replace(0, 5, QByteArray("\xBE\xA1\x3D\x85\x03", 5));
    return withGp2Checksum(header + setup.toBytes() + QByteArray(4, '\0'));
}

} // namespace velmora::test
