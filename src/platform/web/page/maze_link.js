// Links to the page that carry what they share after the '#', where no server sees it:
// '#maze:NAME:DATA' carries a maze, its name percent-encoded and its bytes compressed
// (deflate-raw) in base64url, and '#run:DATA' a recorded run's replay, compressed the same way. Each kind of payload has its opener (onLinkKind); the maze list
// opens mazes. A link is outside input: its length is capped before anything is decoded, its
// data is decompressed in chunks up to a cap, and whatever goes wrong gives a LinkRefusal
// with a message for the player.
'use strict';

(function () {
    const maxMazeBytes = 512 * 1024;
    // Room for the base64 of the largest maze even if it compresses not at all, and its name.
    const maxLinkLength = 700 * 1024;
    const openers = new Map();

    class LinkRefusal extends Error {}
    const damaged = () => new LinkRefusal('the link is damaged (cut short or changed on the way)');

    // Bytes as a text of one character a byte (codes 0 to 255), and back: the form that btoa
    // and atob work on and that the browser's storage keeps.
    function bytesToText(bytes) {
        let text = '';
        for (let i = 0; i < bytes.length; i += 8192) {
            text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
        }
        return text;
    }

    function textToBytes(text) {
        const bytes = new Uint8Array(text.length);
        for (let i = 0; i < text.length; ++i) {
            bytes[i] = text.charCodeAt(i);
        }
        return bytes;
    }

    function toBase64Url(bytes) {
        return btoa(bytesToText(bytes)).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
    }

    function fromBase64Url(text) {
        if (!/^[A-Za-z0-9_-]*$/.test(text) || text.length % 4 === 1) {
            throw damaged();
        }
        return textToBytes(atob(text.replace(/-/g, '+').replace(/_/g, '/')));
    }

    async function compress(bytes) {
        const stream = new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate-raw'));
        return new Uint8Array(await new Response(stream).arrayBuffer());
    }

    // Never more than `cap` bytes come out: the stream is read a chunk at a time and dropped
    // as soon as it goes past.
    async function decompress(bytes, cap) {
        const reader = new Blob([bytes]).stream()
            .pipeThrough(new DecompressionStream('deflate-raw')).getReader();
        const chunks = [];
        let total = 0;
        for (;;) {
            let read;
            try {
                read = await reader.read();
            } catch (error) {
                throw damaged();
            }
            if (read.done) {
                break;
            }
            total += read.value.length;
            if (total > cap) {
                reader.cancel().catch(() => {});
                throw new LinkRefusal(`its maze is larger than ${cap / 1024} KiB`);
            }
            chunks.push(read.value);
        }
        const out = new Uint8Array(total);
        let at = 0;
        for (const chunk of chunks) {
            out.set(chunk, at);
            at += chunk.length;
        }
        return out;
    }

    async function mazeLink(name, bytes) {
        const page = location.href.replace(/#.*$/, '');
        return `${page}#maze:${encodeURIComponent(name)}:${toBase64Url(await compress(bytes))}`;
    }

    // A run's replay as a link carries it: its text compressed in base64url, at most the size
    // of a replay once unpacked.
    const maxRunBytes = 8 * 1024 * 1024;
    function unpackRun(payload) {
        return decompress(fromBase64Url(payload), maxRunBytes);
    }

    async function unpackMaze(payload) {
        const parts = payload.split(':');
        if (parts.length !== 2) {
            throw damaged();
        }
        let name;
        try {
            name = decodeURIComponent(parts[0]);
        } catch (error) {
            throw damaged();
        }
        return { name, bytes: await decompress(fromBase64Url(parts[1]), maxMazeBytes) };
    }

    function onLinkKind(kind, open) {
        openers.set(kind, open);
    }

    // Opens what the page's address carries after '#', if anything; a refusal is shown, and
    // nothing else changes.
    async function openLink() {
        const fragment = location.hash.slice(1);
        if (fragment === '') {
            return;
        }
        const { showStatus } = window.quarlow;
        try {
            if (fragment.length > maxLinkLength) {
                throw new LinkRefusal(`the link is longer than ${maxLinkLength / 1024} KiB, ` +
                    'more than any maze needs');
            }
            const colon = fragment.indexOf(':');
            const open = colon > 0 ? openers.get(fragment.slice(0, colon)) : undefined;
            if (!open) {
                throw new LinkRefusal('it holds nothing that this page can open');
            }
            await open(fragment.slice(colon + 1));
        } catch (error) {
            if (!(error instanceof LinkRefusal)) {
                throw error;
            }
            showStatus('This link was not opened: ' + error.message + '.');
        } finally {
            window.quarlow.linkSettled();
        }
    }

    Object.assign(window.quarlow, { LinkRefusal, maxMazeBytes, maxLinkLength, mazeLink,
        unpackMaze, unpackRun, onLinkKind, openLink, bytesToText, textToBytes });
})();
