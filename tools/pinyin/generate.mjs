// Writes resources/pinyin/table1.txt .. table5.txt: the candidate pinyin initials of every GBK
// code in five regions, three bytes per code (see README.md). Rerun after bumping pinyin-pro.
import { writeFileSync, mkdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { pinyin } from 'pinyin-pro';
import JPShinjitaiCharacters from 'opencc-js/dict/JPShinjitaiCharacters';
import HKVariantsRev from 'opencc-js/dict/HKVariantsRev';
import TWVariantsRev from 'opencc-js/dict/TWVariantsRev';
import CJKCompatibility from 'opencc-js/dict/CJK_Compatibility_Ideographs';

const ENTRY = 3;
const outDir = join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'resources', 'pinyin');

const range = (from, to, skip = -1) => {
    const list = [];
    for (let b = from; b <= to; ++b)
        if (b !== skip)
            list.push(b);
    return list;
};

// Lead bytes and trail bytes of each table, in entry order.
const tables = [
    { name: 'table1.txt', leads: range(0xb0, 0xd7), trails: range(0xa1, 0xfe) },
    { name: 'table2.txt', leads: range(0xd8, 0xf7), trails: range(0xa1, 0xfe) },
    { name: 'table3.txt', leads: range(0x81, 0xa0), trails: range(0xa1, 0xfe) },
    { name: 'table4.txt', leads: range(0x81, 0xa0), trails: range(0x40, 0xa0, 0x7f) },
    { name: 'table5.txt', leads: range(0xb0, 0xfd), trails: range(0x40, 0xa0, 0x7f) },
];

// Glyph variants (Japanese shinjitai, Hong Kong and Taiwan forms, compatibility ideographs) mapped
// to their standard form. pinyin-pro often knows only the main reading of a variant; 亀 has "gui"
// where 龜 also reads "jun" and "qiu". These are variants of one character, not
// traditional/simplified pairs, which can merge unrelated characters (餘 and 余).
const standardForm = new Map();
for (const dict of [CJKCompatibility, TWVariantsRev, HKVariantsRev, JPShinjitaiCharacters]) {
    for (const pair of dict.split('|')) {
        const [variant, standard] = pair.split(' ');
        if (variant && standard && [...standard].length === 1 && !standardForm.has(variant))
            standardForm.set(variant, standard);
    }
}

// Distinct initial letters of all readings, most common reading first.
function initialsOf(character) {
    const letters = [];
    for (const reading of pinyin(character, { multiple: true, type: 'all' })) {
        if (!reading.isZh)
            continue;
        // "ê" and the tone marks of syllabic "ḿ", "ň" decompose to a plain letter.
        const first = reading.pinyin.normalize('NFD').charAt(0).toLowerCase();
        if (/^[a-z]$/.test(first) && !letters.includes(first))
            letters.push(first);
    }
    return letters;
}

let variantsUsed = [];
function entryFor(character) {
    let letters = initialsOf(character);
    const standard = standardForm.get(character);
    if (standard && standard !== character) {
        const fuller = initialsOf(standard);
        // Only add readings the variant lacks; its own readings stay first, so a search by the
        // initial a user types for the variant keeps working (叁 stays "s...").
        if (fuller.length > letters.length && letters.every((l) => fuller.includes(l))) {
            const merged = [...letters, ...fuller.filter((l) => !letters.includes(l))];
            variantsUsed.push(`${character}->${standard} ${letters.join('')}->${merged.join('')}`);
            letters = merged;
        }
    }
    return letters.slice(0, ENTRY).join('').padEnd(ENTRY, ' ');
}

const decoder = new TextDecoder('gbk', { fatal: false });
mkdirSync(outDir, { recursive: true });
let blanks = 0, total = 0;
for (const table of tables) {
    let text = '';
    for (const lead of table.leads) {
        for (const trail of table.trails) {
            const character = decoder.decode(Uint8Array.of(lead, trail));
            const entry = [...character].length === 1 ? entryFor(character) : ' '.repeat(ENTRY);
            if (entry.trim() === '')
                ++blanks;
            text += entry;
        }
    }
    const expected = table.leads.length * table.trails.length * ENTRY;
    if (text.length !== expected || !/^[a-z ]*$/.test(text))
        throw new Error(`${table.name}: ${text.length} bytes, expected ${expected} of [a-z ]`);
    writeFileSync(join(outDir, table.name), text, 'ascii');
    total += text.length / ENTRY;
    console.log(`${table.name}: ${text.length} bytes`);
}
console.log(`${total} entries, ${blanks} blank, ${variantsUsed.length} filled from a standard form`);
if (process.argv.includes('--verbose'))
    console.log(variantsUsed.join('\n'));
