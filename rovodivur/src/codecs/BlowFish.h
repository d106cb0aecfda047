// The field cipher: standard Blowfish (64-bit blocks, 16 rounds) in ECB mode over buffers in
// place, with each block's halves read and written little-endian, and the frame that carries
// a secret value through it (a 16-bit little-endian length, the value, zero pad bytes up to
// whole blocks).
//
// Two global contexts, one per message generation, start unkeyed: the field key (frame/
// FieldKey.h) keys them when it is set and ROVodiVurClearFieldKey unkeys them. Between those
// calls they are only read, so any number of threads may encrypt and decrypt with them at
// once.
#ifndef ROVODIVUR_CODECS_BLOWFISH_H
#define ROVODIVUR_CODECS_BLOWFISH_H

#include <cstdint>

namespace rovodivur {

class CBlowFish {
public:
    // An unkeyed context: Encrypt and Decrypt refuse to work until SetKey. Constant
    // initialisation, so that the global contexts are in place before any load-time code.
    constexpr CBlowFish() : m_bKeyed(0), m_P{}, m_S{} {}
    // Runs the key schedule over nKeyLen bytes (at most the first 72 count); a null key or a
    // length of 0 leaves the context unkeyed.
    CBlowFish(const unsigned char* pKey, unsigned short nKeyLen);
    CBlowFish(const CBlowFish&) = delete;
    CBlowFish& operator=(const CBlowFish&) = delete;

    // Replaces the key. Not safe while another thread uses the context.
    void SetKey(const unsigned char* pKey, unsigned short nKeyLen);
    // Wipes the key schedule; the context is unkeyed afterwards.
    void Clear();
    bool IsKeyed() const { return m_bKeyed != 0; }

    // One block in place; the halves are 32-bit values (higher bits are ignored and cleared).
    void EncryptBlock(unsigned long& L, unsigned long& R) const;
    void DecryptBlock(unsigned long& L, unsigned long& R) const;

    // dwLen bytes in place, 8 at a time. 1 on success (dwLen 0 included); 0 with the buffer
    // unchanged when the context is unkeyed or dwLen is not a multiple of 8.
    int Encrypt(void* pBuf, unsigned long dwLen) const;
    int Decrypt(void* pBuf, unsigned long dwLen) const;

private:
    uint32_t m_bKeyed;
    uint32_t m_P[18];
    uint32_t m_S[4][256];
};

// The context of the legacy message buffer and the one of the IX package. They hold equal
// values; each generation keeps its own.
extern CBlowFish g_LegacyFieldCipher;
extern CBlowFish g_IXFieldCipher;

// Bytes in front of the value in a frame: its length, 16-bit little-endian.
constexpr unsigned long kFieldFramePrefixLen = 2;
// The longest value a frame carries.
constexpr unsigned long kMaxFramedValueLen = 0xFFFF;

// Size of the frame of an n-byte value: the smallest multiple of 8 that holds n + 2 bytes.
constexpr unsigned long FieldFrameSize(unsigned long n) {
    return (n + 9) / 8 * 8;
}

// Builds the frame of the dwValueLen bytes at pValue in pFrame (dwFrameSize bytes) and
// encrypts it with ctx. pValue may already sit at pFrame + kFieldFramePrefixLen. Returns the
// frame length, or 0 when the value is longer than kMaxFramedValueLen, the frame area is
// smaller than FieldFrameSize(dwValueLen) or the context is unkeyed.
unsigned long EncryptFieldFrame(const CBlowFish& ctx, const void* pValue, unsigned long dwValueLen,
                                void* pFrame, unsigned long dwFrameSize);

// Decrypts the dwLen-byte frame in place. On success returns 1 and sets dwValueLen; the value
// starts at pFrame + kFieldFramePrefixLen. Returns 0 when dwLen is not a non-zero multiple of
// 8, the context is unkeyed (frame unchanged), or the length prefix exceeds dwLen - 2 (a
// corrupt frame or a wrong key).
int DecryptFieldFrame(const CBlowFish& ctx, void* pFrame, unsigned long dwLen,
                      unsigned long& dwValueLen);

}  // namespace rovodivur

#endif  // ROVODIVUR_CODECS_BLOWFISH_H
