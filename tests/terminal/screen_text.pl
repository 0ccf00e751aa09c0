#!/usr/bin/perl
# Reads the game's text grid back from a terminal that shows its braille picture at full size.
#
# Usage: screen_text.pl FONT_SOURCE < CAPTURE
#
# CAPTURE is a 160 x 50 cell capture of the terminal (each cell 2 x 4 dots, so 320 x 200 dots).
# FONT_SOURCE is the console's font picture (src/console/font.cpp). Prints the 25 text rows of
# 40 cells, each cell read as the printable character whose glyph it shows (a cell inverted by
# the line editor's mark reads as the character under it), '?' for anything else.
use strict;
use warnings;

my ($columns, $rows) = (160, 50);
my @braille_bits = ([0x01, 0x08], [0x02, 0x10], [0x04, 0x20], [0x40, 0x80]);

sub read_font {
    my ($path) = @_;
    open(my $file, '<', $path) or die "cannot read $path: $!\n";
    local $/;
    my $source = <$file>;
    my $start = index($source, 'R"(') + 3;
    my $picture = substr($source, $start, index($source, ')"', $start) - $start);
    my @lines = grep { /^[.#]/ } split /\n/, $picture;
    die "font picture: expected 256 pixel lines, found " . scalar(@lines) . "\n" if @lines != 256;
    my @glyphs;
    for my $number (0 .. $#lines) {
        my ($block, $row) = (int($number / 8), $number % 8);
        for my $glyph (0 .. 7) {
            (my $bits = substr($lines[$number], $glyph * 9, 8)) =~ tr/#./10/;
            $glyphs[$block * 8 + $glyph][$row] = oct("0b$bits");
        }
    }
    my %characters;
    for my $code (reverse 32 .. 126) {
        $characters{join(',', @{ $glyphs[$code] })} = chr($code);
    }
    return \%characters;
}

my $characters = read_font($ARGV[0]);
binmode STDIN, ':utf8';
my @lines = map { chomp; $_ } <STDIN>;
my @dots;
for my $row (0 .. $rows - 1) {
    my @cells = split //, ($lines[$row] // '');
    for my $column (0 .. $columns - 1) {
        my $code = ord($cells[$column] // ' ');
        my $bits = ($code >= 0x2800 && $code <= 0x28FF) ? $code - 0x2800 : 0;
        for my $y (0 .. 3) {
            for my $x (0 .. 1) {
                $dots[$row * 4 + $y][$column * 2 + $x] = ($bits & $braille_bits[$y][$x]) ? 1 : 0;
            }
        }
    }
}
for my $text_row (0 .. 24) {
    my $text = '';
    for my $text_column (0 .. 39) {
        my (@cell, @inverted);
        for my $y (0 .. 7) {
            my $byte = 0;
            $byte = ($byte << 1) | $dots[$text_row * 8 + $y][$text_column * 8 + $_] for 0 .. 7;
            push @cell, $byte;
            push @inverted, $byte ^ 0xFF;
        }
        $text .= $characters->{join(',', @cell)} // $characters->{join(',', @inverted)} // '?';
    }
    $text =~ s/ +$//;
    print "$text\n";
}
